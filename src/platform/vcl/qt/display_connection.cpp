#include "platform/vcl/qt/display_connection.h"

#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vcl {

namespace {

constexpr int kNoDisplayExitCode = 1;

// The context's texts are the toolkit's static strings, so their pointers can be kept.
struct HeldMessage {
  QtMsgType type;
  const char* file;
  int line;
  const char* function;
  const char* category;
  QString text;
};

QtMessageHandler g_previousHandler = nullptr;
std::vector<HeldMessage>* g_held = nullptr;

std::string DisplayNamed() {
  const QByteArray x11 = qgetenv("DISPLAY");
  const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
  if (x11.isEmpty() && wayland.isEmpty()) return "neither DISPLAY nor WAYLAND_DISPLAY is set";
  std::string named;
  if (!x11.isEmpty()) named = "DISPLAY=" + x11.toStdString();
  if (!wayland.isEmpty()) {
    named += (named.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") + wayland.toStdString();
  }
  return named + ": no server answers";
}

// While the toolkit looks for a display, its complaints are held back: they describe its
// plugins rather than the user's problem, and on success they are passed on as they came.
void HoldWhileConnecting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "sonabar: cannot open a display to show the meter on (%s)\n",
                 DisplayNamed().c_str());
    std::fflush(nullptr);
    std::_Exit(kNoDisplayExitCode);
  }
  g_held->push_back({type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

std::unique_ptr<QApplication> ConnectToDisplay(int& argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qEnvironmentVariableIsSet("DISPLAY")) {
    // Wayland as the fallback, should no X server answer after all.
    qputenv("QT_QPA_PLATFORM", "xcb;wayland");
  }
  std::vector<HeldMessage> held;
  g_held = &held;
  g_previousHandler = qInstallMessageHandler(HoldWhileConnecting);
  auto toolkit = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(g_previousHandler);
  g_held = nullptr;
  for (const HeldMessage& message : held) {
    const QMessageLogContext context(message.file, message.line, message.function,
                                     message.category);
    qt_message_output(message.type, context, message.text);
  }
  return toolkit;
}

bool WindowsPlaceable() {
  return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace vcl
