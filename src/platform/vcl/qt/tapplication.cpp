#include "platform/vcl/tapplication.h"

#include <sys/resource.h>
#include <unistd.h>
#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QSessionManager>

#include <thread>

#include "platform/vcl/close_origin.h"
#include "platform/vcl/qt/close_signals.h"
#include "platform/vcl/qt/display_connection.h"
#include "platform/vcl/qt/font_faces.h"
#include "platform/vcl/qt/icon_files.h"
#include "platform/vcl/qt/image_file.h"
#include "platform/vcl/qt/modal_loops.h"
#include "platform/vcl/qt/native.h"

namespace vcl {

namespace {

// The program takes no command line; the toolkit still wants one that outlives it.
int g_argc = 1;
char g_programName[] = "sonabar";
char* g_argv[] = {g_programName, nullptr};

QMessageBox::Icon IconFor(int flags) {
  switch (flags & 0xF0) {
    case MB_ICONERROR:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONWARNING:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

constexpr int kBackgroundNiceness = 10;

}  // namespace

struct TApplication::Impl {
  std::unique_ptr<QApplication> ownedToolkit;
  std::unique_ptr<CloseSignals> closeSignals;
  QMetaObject::Connection logoutConnection;
  QEventLoop* mainLoop = nullptr;
};

TApplication::TApplication() : impl_(std::make_unique<Impl>()) {}

TApplication::~TApplication() { Shutdown(); }

void TApplication::StartToolkit() {
  if (QCoreApplication::instance() == nullptr) {
    // The window pushes a few changed rows per buffer. Through X shared memory each push
    // costs a round trip to the server before the next paint, which wakes this thread and
    // the toolkit's X reader about once more per buffer; copying the rows over the socket
    // is cheaper. The user's own setting is kept.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    // Qt's own poll loop rather than GLib's: nothing here needs GLib's main context, and
    // Qt's loop does less on each of the forty wake-ups a second and keeps fewer pages.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
    impl_->ownedToolkit = ConnectToDisplay(g_argc, g_argv);
  }
  // The main form decides when the program ends, not the last window to close.
  QApplication::setQuitOnLastWindowClosed(false);
  // Text without a font of its own (message boxes) in the face the forms' designed fonts are
  // drawn with, so one face serves the whole program.
  QFont face = QApplication::font();
  face.setFamily(InstalledFace("MS Sans Serif"));
  QApplication::setFont(face);

  // Signals and the session's logout ask the main form to close, like its close box.
  auto requestClose = [this] {
    BeginSystemClose();
    if (mainForm_ != nullptr) {
      mainForm_->Close();
    } else {
      Terminate();
    }
  };
  impl_->closeSignals = std::make_unique<CloseSignals>(requestClose);
  // A refused request does not cancel the logout: the program ends by itself once its
  // close handshake has run.
  impl_->logoutConnection = QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp,
                                             [requestClose](QSessionManager&) { requestClose(); });
}

void TApplication::SetIcon(const std::string& imagePath) {
  Initialize();
  // The same picture drawn for other sizes, beside it as <name>-<size>.<suffix>: the desktop
  // takes the size it shows (a title bar, a task switcher) rather than a scaled one.
  const QString path = QString::fromStdString(imagePath);
  QIcon icon = IconFromSizedFiles(path);
  if (icon.isNull()) {
    const QImage image = ReadImageFile(path);
    if (image.isNull()) return;
    icon.addPixmap(QPixmap::fromImage(image));
  }
  QApplication::setWindowIcon(icon);
}

void TApplication::FormAdopted(TForm&) {}

void TApplication::RunMainLoop() {
  QEventLoop loop;
  impl_->mainLoop = &loop;
  loop.exec();
  impl_->mainLoop = nullptr;
}

void TApplication::WakeLoops() {
  if (impl_->mainLoop != nullptr) impl_->mainLoop->exit(0);
  for (QEventLoop* modal : ModalLoops()) modal->exit(0);
}

void TApplication::ProcessMessages() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
}

void TApplication::RunAside(const std::function<void()>& work) {
  if (QCoreApplication::instance() == nullptr) {
    work();
    return;
  }
  std::exception_ptr error;
  QEventLoop loop;
  std::thread worker([&] {
    // Below the GUI thread, so that on a busy machine the meter's buffers come first.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNiceness);
    try {
      work();
    } catch (...) {
      error = std::current_exception();
    }
    // Delivered by whichever loop the GUI thread runs then, so it ends this one even when a
    // handler has opened a loop of its own meanwhile.
    QMetaObject::invokeMethod(
        &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
  });
  // Input is not lost: the toolkit keeps it until a loop without this flag runs.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  worker.join();
  if (error) std::rethrow_exception(error);
}

void TApplication::AskToCloseLater(TForm& form) {
  QMetaObject::invokeMethod(
      NativeWidget(form), [&form] { form.Close(); }, Qt::QueuedConnection);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, int flags) {
  Initialize();
  QMessageBox box;
  box.setWindowTitle(QString::fromStdString(caption));
  // Shown as it stands: an error text is never read as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(text));
  box.setIcon(IconFor(flags));
  box.setStandardButtons(QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  return IDOK;
}

void TApplication::ReleaseToolkit() {
  QObject::disconnect(impl_->logoutConnection);
  impl_->closeSignals.reset();
  impl_->ownedToolkit.reset();
}

}  // namespace vcl
