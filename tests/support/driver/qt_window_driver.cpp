// The window driver on Qt: QTest's input through the window system of the offscreen
// platform, pixels from the form's image and from the widget's own rendering.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFontInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <csignal>
#include <memory>
#include <optional>

#include "platform/vcl/qt/native.h"
#include "support/driver/window_driver.h"

namespace vcl_test {

namespace {

// Buttons without a case of their own count as the left one.
Qt::MouseButton QtButton(Mouse button) {
  switch (button) {
    case Mouse::Right:
      return Qt::RightButton;
    case Mouse::Middle:
      return Qt::MiddleButton;
    default:
      return Qt::LeftButton;
  }
}

// Tab is the default, so a new Key needs a case here or it will be sent as Tab.
Qt::Key QtKey(Key key) {
  switch (key) {
    case Key::End:
      return Qt::Key_End;
    case Key::Return:
      return Qt::Key_Return;
    case Key::Escape:
      return Qt::Key_Escape;
    case Key::Up:
      return Qt::Key_Up;
    case Key::Down:
      return Qt::Key_Down;
    default:
      return Qt::Key_Tab;
  }
}

// A press, then its release. A press that opens a modal window (the settings dialog opens on
// the press) runs that window's loop before it returns; the user's release comes meanwhile,
// from that loop, as it does on a real screen, and the window system knows the button is up
// again when the user clicks in the modal window.
void PressAndRelease(QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                     QPoint at) {
  // Shared by the timer's copy of the function and the direct call below, so whichever comes first
  // sends the release and the other does nothing. It is a shared pointer because the timer's copy
  // may run after this function has returned.
  auto released = std::make_shared<bool>(false);
  // The press may destroy the widget, for instance by closing its window; the pointer is then null
  // and no release is sent.
  const QPointer<QWidget> target(widget);
  const auto release = [released, target, button, modifiers, at] {
    if (*released) return;
    *released = true;
    if (target) QTest::mouseRelease(target, button, modifiers, at);
  };
  // Has to be queued before the press. If the press opens a modal loop, that loop runs the timer
  // and the release arrives while mousePress is still waiting.
  QTimer::singleShot(0, qApp, release);
  QTest::mousePress(widget, button, modifiers, at);
  // The plain case: the press returned at once, so the release follows here and the timer later
  // finds the flag set.
  release();
}

// Drops the alpha byte, leaving 0x00RRGGBB, so that opaque and transparent formats compare equal
// by colour.
std::uint32_t Rgb(QRgb pixel) { return pixel & 0x00FFFFFFu; }

// Red goes into the lowest byte, the reverse of Rgb() above: red 255, green 128, blue 0 gives
// 0x0080FF.
vcl::TColor ToTColor(const QColor& colour) {
  return static_cast<vcl::TColor>(colour.red()) | (static_cast<vcl::TColor>(colour.green()) << 8) |
         (static_cast<vcl::TColor>(colour.blue()) << 16);
}

// A view of whatever modal widget is open, which it does not own. The real class is found by
// qobject_cast on each call, and a question that does not fit it gets a neutral answer, such as an
// empty text, 0 buttons or black.
class QtModalWindow final : public ModalWindow {
 public:
  explicit QtModalWindow(QWidget* modal) : modal_(modal) {}

  std::string Caption() const override { return modal_->windowTitle().toStdString(); }
  std::string Text() const override {
    auto* box = qobject_cast<QMessageBox*>(modal_);
    return box != nullptr ? box->text().toStdString() : std::string();
  }
  Icon ShownIcon() const override {
    auto* box = qobject_cast<QMessageBox*>(modal_);
    if (box == nullptr || box->icon() == QMessageBox::NoIcon) return Icon::None;
    // Only the critical icon counts as Error; the question, information and warning icons are all
    // Other.
    return box->icon() == QMessageBox::Critical ? Icon::Error : Icon::Other;
  }
  int Buttons() const override {
    auto* box = qobject_cast<QMessageBox*>(modal_);
    return box != nullptr ? static_cast<int>(box->buttons().size()) : 0;
  }
  bool ApplicationModal() const override {
    return modal_->windowModality() == Qt::ApplicationModal;
  }
  bool PlainText() const override {
    auto* box = qobject_cast<QMessageBox*>(modal_);
    return box != nullptr && box->textFormat() == Qt::PlainText;
  }
  vcl::TColor CurrentColour() const override {
    auto* picker = qobject_cast<QColorDialog*>(modal_);
    return picker != nullptr ? ToTColor(picker->currentColor()) : vcl::clBlack;
  }
  void ChooseColour(vcl::TColor colour) override {
    if (auto* picker = qobject_cast<QColorDialog*>(modal_)) {
      // Takes the colour apart in the order ToTColor builds it, so a colour chosen here reads back
      // the same through CurrentColour.
      picker->setCurrentColor(QColor(static_cast<int>(colour & 0xFF),
                                     static_cast<int>((colour >> 8) & 0xFF),
                                     static_cast<int>((colour >> 16) & 0xFF)));
    }
  }
  void Accept() override {
    // A colour dialog is accepted by a direct call. Other windows get the Return key, so their own
    // handling of the default button is tried as well.
    if (auto* picker = qobject_cast<QColorDialog*>(modal_)) {
      picker->accept();
    } else {
      QTest::keyClick(modal_, Qt::Key_Return);
    }
  }
  void Reject() override {
    if (auto* picker = qobject_cast<QColorDialog*>(modal_)) {
      picker->reject();
    } else {
      // Closes it as a window, so the dialog's own rule for being closed without an answer
      // applies.
      modal_->close();
    }
  }

 private:
  QWidget* modal_;
};

}  // namespace

// Calls step from the event loop at each interval until it returns true. The first call comes
// after one interval, not at once, and nothing happens unless a loop is running.
void Every(int intervalMs, std::function<bool()> step) {
  // The timer belongs to the toolkit, so it goes away with it.
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, step = std::move(step)] {
    if (step()) {
      // Stopped first, because deleteLater only takes effect back in the event loop. The timer
      // cannot be deleted directly here, as this function is running from its own signal.
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start(intervalMs);
}

// One call from the event loop. With qApp as its context it is dropped if the application object
// is gone by then.
void After(int ms, std::function<void()> act) { QTimer::singleShot(ms, qApp, std::move(act)); }

// Keeps handling events while it waits, so timers and repaints go on. Returns false if done is
// still false at the timeout.
bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
  return QTest::qWaitFor(done, timeoutMs);
}

void Wait(int ms) { QTest::qWait(ms); }

bool WaitExposed(const vcl::TForm& form) {
  return QTest::qWaitForWindowExposed(vcl::NativeWidget(form));
}

// Activation is a request that the window system answers later, so the result is that of the wait.
bool Activate(vcl::TForm& form) {
  vcl::NativeWidget(form)->activateWindow();
  return QTest::qWaitForWindowActive(vcl::NativeWidget(form));
}

// Closes the QWindow and not the widget, the way a close from the window system arrives. The form
// must have been shown, as there is no window handle before that.
void PressCloseBox(vcl::TForm& form) { vcl::NativeWidget(form)->windowHandle()->close(); }

// The widget's flag is what was asked for and the window's is what the window system was given;
// both must be set. Before the native window exists, the widget's flag alone decides.
bool StaysOnTop(const vcl::TForm& form) {
  QWidget* widget = vcl::NativeWidget(form);
  const QWindow* window = widget->windowHandle();
  const bool flagged = widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  return window != nullptr ? window->flags().testFlag(Qt::WindowStaysOnTopHint) && flagged
                           : flagged;
}

// The address of the QWindow object, good only for telling whether it is still the same window. It
// is 0 while there is none.
std::uintptr_t NativeWindowId(const vcl::TForm& form) {
  return reinterpret_cast<std::uintptr_t>(vcl::NativeWidget(form)->windowHandle());
}

// A fixed size is one whose minimum and maximum are equal in both directions.
bool Resizable(const vcl::TForm& form) {
  const QWidget* widget = vcl::NativeWidget(form);
  return widget->minimumSize() != widget->maximumSize();
}

// In the toolkit's logical pixels and without the frame. ImageSize gives the drawing's size in
// device pixels, so the two differ on a scaled screen.
Area ShownClientSize(const vcl::TForm& form) {
  const QWidget* widget = vcl::NativeWidget(form);
  return Area{0, 0, widget->width(), widget->height()};
}

FrameButtons FrameButtonsOf(const vcl::TForm& form) {
  const Qt::WindowFlags flags = vcl::NativeWidget(form)->windowFlags();
  return {flags.testFlag(Qt::WindowCloseButtonHint), flags.testFlag(Qt::WindowMinimizeButtonHint),
          flags.testFlag(Qt::WindowMaximizeButtonHint)};
}

// The full area of the primary screen, including any part that panels take up.
Area CentringArea() {
  const QRect area = QGuiApplication::primaryScreen()->geometry();
  return Area{area.left(), area.top(), area.width(), area.height()};
}

void Click(const vcl::TForm& form, Mouse button, int x, int y, bool shift) {
  PressAndRelease(vcl::NativeWidget(form), QtButton(button),
                  shift ? Qt::ShiftModifier : Qt::NoModifier, QPoint(x, y));
}

void Click(const vcl::TControl& control, Mouse button, int x, int y) {
  QWidget* widget = vcl::NativeWidget(control);
  // A negative x means the centre of the control, whatever y is.
  const QPoint at = x < 0 ? widget->rect().center() : QPoint(x, y);
  PressAndRelease(widget, QtButton(button), Qt::NoModifier, at);
}

// Sends a press and a release for each character. It does not clear the old text first, as
// TypeOver does.
void Type(const vcl::TControl& control, const std::string& text) {
  QWidget* widget = vcl::NativeWidget(control);
  widget->setFocus();
  QTest::keyClicks(widget, QString::fromStdString(text));
}

void GiveFocus(const vcl::TControl& control) { vcl::NativeWidget(control)->setFocus(); }

// The widget's address, in the same form as ControlId gives, so the two can be compared. 0 means
// that nothing has the focus.
std::uintptr_t FocusedId() { return reinterpret_cast<std::uintptr_t>(QApplication::focusWidget()); }

std::uintptr_t ControlId(const vcl::TControl& control) {
  return reinterpret_cast<std::uintptr_t>(vcl::NativeWidget(control));
}

// Does not move the focus, unlike Press, so it can follow a Tab from control to control. Without a
// focused widget the key is dropped.
void PressOnFocused(Key key) {
  if (QWidget* focused = QApplication::focusWidget()) QTest::keyClick(focused, QtKey(key));
}

void TypeOver(const vcl::TControl& control, const std::string& text) {
  QWidget* widget = vcl::NativeWidget(control);
  widget->setFocus();
  // Select all and delete are typed as keys, so the control goes through its own editing and
  // change notices as with a user.
  QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(widget, Qt::Key_Delete);
  QTest::keyClicks(widget, QString::fromStdString(text));
}

void Press(const vcl::TControl& control, Key key) {
  QWidget* widget = vcl::NativeWidget(control);
  widget->setFocus();
  QTest::keyClick(widget, QtKey(key));
}

namespace {

// The cast is not checked: the control must be one whose native widget is a QComboBox.
QComboBox& BoxOf(const vcl::TControl& comboBox) {
  return *static_cast<QComboBox*>(vcl::NativeWidget(comboBox));
}

// The list's popup while it is open.
QAbstractItemView* OpenList(const vcl::TControl& comboBox) {
  QAbstractItemView* list = BoxOf(comboBox).view();
  // The box has its list view even while closed, so only visibility tells whether it is open.
  return list != nullptr && list->isVisible() ? list : nullptr;
}

}  // namespace

void OpenDropDown(const vcl::TControl& comboBox) {
  QWidget* widget = vcl::NativeWidget(comboBox);
  widget->setFocus();
  // Alt+Down is the keyboard's way to open the list. The wait gives up after two seconds without a
  // word, so callers check with DropDownOpen.
  QTest::keyClick(widget, Qt::Key_Down, Qt::AltModifier);
  WaitFor([&] { return OpenList(comboBox) != nullptr; }, 2000);
}

bool DropDownOpen(const vcl::TControl& comboBox) { return OpenList(comboBox) != nullptr; }

void ChooseByMouse(const vcl::TControl& comboBox, int index) {
  Click(comboBox);
  // If the list does not open or is not exposed in time, nothing is chosen and the caller sees the
  // old choice.
  if (!WaitFor([&] { return OpenList(comboBox) != nullptr; }, 2000)) return;
  QAbstractItemView* list = OpenList(comboBox);
  // visualRect is given in the viewport's coordinates, which is why the click below goes to the
  // viewport and not to the list itself.
  const QRect item = list->visualRect(list->model()->index(index, 0));
  // The popup takes the click once it is on the screen.
  if (!QTest::qWaitForWindowExposed(list->window())) return;
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
  // The choice closes the list; waiting for that lets its handlers run before the caller looks at
  // the result.
  WaitFor([&] { return OpenList(comboBox) == nullptr; }, 2000);
}

std::vector<std::string> ShownItems(const vcl::TControl& comboBox) {
  const QComboBox& box = BoxOf(comboBox);
  std::vector<std::string> items;
  for (int i = 0; i < box.count(); ++i) items.push_back(box.itemText(i).toStdString());
  return items;
}

std::string ShownChoice(const vcl::TControl& comboBox) {
  return BoxOf(comboBox).currentText().toStdString();
}

// Reads the form's own drawing image. x and y are logical pixels, each a block of ratio by ratio
// device pixels, and the block must be of one colour. At a ratio of 2, pixel (3, 4) covers (6, 8)
// to (7, 9). A mixed block is reported as a failure, but the first pixel is still returned.
std::uint32_t ImagePixel(const vcl::TForm& form, int x, int y) {
  const QImage& image = vcl::CanvasImage(form);
  const int ratio = qRound(image.devicePixelRatio());
  const QRgb first = image.pixel(x * ratio, y * ratio);
  for (int dy = 0; dy < ratio; ++dy) {
    for (int dx = 0; dx < ratio; ++dx) {
      EXPECT_EQ(image.pixel(x * ratio + dx, y * ratio + dy), first) << x << "," << y;
    }
  }
  return Rgb(first);
}

std::uint32_t ShownPixel(const vcl::TForm& form, int x, int y) {
  // grab() renders the widget with its children, so this shows what the form paints and not just
  // what its image holds.
  const QImage shown = vcl::NativeWidget(form)->grab().toImage();
  const qreal ratio = shown.devicePixelRatio();
  return Rgb(shown.pixel(qRound(x * ratio), qRound(y * ratio)));
}

namespace {

// Brings the image back to logical size by taking one device pixel for each logical one, row by
// row. At a ratio of 2, an image 400 wide becomes 200 wide, and column 5 is read from column 10.
// Pictures taken at different scales therefore have the same size.
Picture FromImage(const QImage& image) {
  const qreal ratio = image.devicePixelRatio();
  Picture picture;
  picture.width = qRound(image.width() / ratio);
  picture.height = qRound(image.height() / ratio);
  picture.pixels.reserve(static_cast<std::size_t>(picture.width * picture.height));
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      picture.pixels.push_back(Rgb(image.pixel(qRound(x * ratio), qRound(y * ratio))));
    }
  }
  return picture;
}

}  // namespace

Picture PictureOf(const vcl::TForm& form) {
  return FromImage(vcl::NativeWidget(form)->grab().toImage());
}

Picture PictureOf(const vcl::TControl& control) {
  return FromImage(vcl::NativeWidget(control)->grab().toImage());
}

Picture PictureFile(const std::string& path) {
  // A file that cannot be read gives a null image and so a picture of 0 by 0, not an error.
  return FromImage(QImage(QString::fromStdString(path)));
}

Picture ApplicationIconAt(int size) {
  // The icon may offer a smaller pixmap than was asked for, so the picture's own size counts.
  return FromImage(QApplication::windowIcon().pixmap(size, size).toImage());
}

std::vector<int> ApplicationIconSizes() {
  std::vector<int> sizes;
  for (const QSize& size : QApplication::windowIcon().availableSizes()) {
    // Sizes that are not square are left out, since one number could not describe them.
    if (size.width() == size.height()) sizes.push_back(size.width());
  }
  return sizes;
}

bool SavePicture(const Picture& picture, const std::filesystem::path& file) {
  QImage image(picture.width, picture.height, QImage::Format_RGB32);
  for (int y = 0; y < picture.height; ++y) {
    // The alpha that Rgb() removed is put back as fully opaque.
    for (int x = 0; x < picture.width; ++x) image.setPixel(x, y, 0xFF000000u | picture.Pixel(x, y));
  }
  return image.save(QString::fromStdString(file.string()), "PNG");
}

Area ImageSize(const vcl::TForm& form) {
  const QImage& image = vcl::CanvasImage(form);
  // Device pixels: the ratio is deliberately not divided out here, unlike in FromImage.
  return Area{0, 0, image.width(), image.height()};
}

std::filesystem::path WriteSolidPicture(const std::filesystem::path& folder, int size,
                                        std::uint32_t rgb) {
  // The name is fixed, so a second call with the same folder overwrites the first picture.
  const std::filesystem::path path = folder / "picture.png";
  QImage picture(size, size, QImage::Format_RGB32);
  picture.fill(QColor::fromRgb(0xFF000000u | rgb));
  EXPECT_TRUE(picture.save(QString::fromStdString(path.string())));
  return path;
}

double DeviceScale(const vcl::TForm& form) { return vcl::NativeWidget(form)->devicePixelRatioF(); }

// Looks only at whether the variable is set, not at its value.
bool RunAtTwiceTheSize() { return qEnvironmentVariableIsSet("QT_SCALE_FACTOR"); }

// Records the bounding rectangle of every paint the widget receives: what reached the
// screen.
struct PaintRecorder::Hook : QObject {
  // Appends to the recorder's own list through a reference. The widget must outlive the recorder,
  // as the destructor takes the filter off it again.
  Hook(QWidget* widget, std::vector<Area>& areas) : widget_(widget), areas_(areas) {
    widget_->installEventFilter(this);
  }
  ~Hook() override { widget_->removeEventFilter(this); }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      // One rectangle per paint event: two separate spots painted together are recorded as the box
      // around both.
      const QRect box = static_cast<QPaintEvent*>(event)->region().boundingRect();
      areas_.push_back(Area{box.left(), box.top(), box.width(), box.height()});
    }
    // The event is passed on, so the widget paints as it would without the recorder.
    return false;
  }

  QWidget* widget_;
  std::vector<Area>& areas_;
};

PaintRecorder::PaintRecorder(const vcl::TForm& form)
    : hook_(std::make_unique<Hook>(vcl::NativeWidget(form), areas_)) {}

PaintRecorder::PaintRecorder(const vcl::TControl& control)
    : hook_(std::make_unique<Hook>(vcl::NativeWidget(control), areas_)) {}

// Defined here because the unique_ptr can only delete Hook where the type is complete.
PaintRecorder::~PaintRecorder() = default;

namespace {

// The toolkit's roles are the system's accessible role numbers; these are the names Windows
// gives them, as AT-SPI names them too.
std::string RoleName(QAccessible::Role role) {
  static const std::pair<QAccessible::Role, const char*> kNames[] = {
      {QAccessible::ComboBox, "combo box"},        {QAccessible::List, "list"},
      {QAccessible::ListItem, "list item"},        {QAccessible::Button, "push button"},
      {QAccessible::CheckBox, "check box"},        {QAccessible::RadioButton, "radio button"},
      {QAccessible::EditableText, "editable text"}};
  for (const auto& [known, name] : kNames) {
    if (known == role) return name;
  }
  // A role without a name here shows its number, so a failed comparison still tells what was
  // found.
  return "role " + std::to_string(static_cast<int>(role));
}

}  // namespace

// What a screen reader's script (SONABAR_SCREEN_READER, in a run with an accessibility bus)
// reads of the control over the bus; nothing when the run has none. The loop runs meanwhile:
// the toolkit answers the reader's questions from it.
std::optional<QJsonObject> ReadOverTheBus(const vcl::TControl& control) {
  const QString reader = qEnvironmentVariable("SONABAR_SCREEN_READER");
  if (reader.isEmpty()) return std::nullopt;
  QWidget* widget = vcl::NativeWidget(control);
  // The reader finds the control by process id and screen position, so the control must be visible
  // and uncovered at its centre.
  const QPoint at = widget->mapToGlobal(widget->rect().center());
  QProcess process;
  process.start(reader, {QString::number(QCoreApplication::applicationPid()),
                         QString::number(at.x()), QString::number(at.y())});
  // WaitFor and not QProcess's own blocking wait, which would keep this thread from answering the
  // reader until the time ran out.
  const bool ended = WaitFor([&] { return process.state() == QProcess::NotRunning; }, 30000);
  const QByteArray said = process.readAllStandardOutput();
  if (!ended || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    ADD_FAILURE() << "the screen reader read nothing: "
                  << process.readAllStandardError().toStdString();
    process.kill();
    process.waitForFinished();
    // An empty object and not nullopt: the callers then return empty texts instead of quietly
    // falling back to the reading within the process.
    return QJsonObject();
  }
  return QJsonDocument::fromJson(said).object();
}

// Asks the screen reader if the run has one, otherwise the toolkit's accessible object in this
// process. For the text, the latter gives the accessible value, which for an input control is its
// content.
std::string Spoken(const vcl::TControl& control, Said what) {
  if (const std::optional<QJsonObject> read = ReadOverTheBus(control)) {
    const char* key = what == Said::Name ? "name" : what == Said::Role ? "role" : "text";
    return read->value(QLatin1String(key)).toString().toStdString();
  }
  QAccessibleInterface* object = QAccessible::queryAccessibleInterface(vcl::NativeWidget(control));
  if (object == nullptr) return {};
  if (what == Said::Role) return RoleName(object->role());
  return object->text(what == Said::Name ? QAccessible::Name : QAccessible::Value).toStdString();
}

// Follows the same two ways as Spoken. An empty result can mean an empty list or a control without
// an accessible object.
std::vector<std::string> SpokenItems(const vcl::TControl& comboBox) {
  if (const std::optional<QJsonObject> read = ReadOverTheBus(comboBox)) {
    std::vector<std::string> items;
    for (const QJsonValue item : read->value(QLatin1String("items")).toArray()) {
      items.push_back(item.toString().toStdString());
    }
    return items;
  }
  QAccessibleInterface* object = QAccessible::queryAccessibleInterface(vcl::NativeWidget(comboBox));
  std::vector<std::string> items;
  if (object == nullptr) return items;
  // The list is the drop-down's child, open or not; its rows are its items.
  for (int i = 0; i < object->childCount(); ++i) {
    QAccessibleInterface* list = object->child(i);
    if (list == nullptr || list->role() != QAccessible::List) continue;
    for (int row = 0; row < list->childCount(); ++row) {
      if (QAccessibleInterface* item = list->child(row)) {
        items.push_back(item->text(QAccessible::Name).toStdString());
      }
    }
  }
  return items;
}

ShownFont FontShown(const vcl::TControl& control) {
  // QFontInfo describes the font really used after matching, while the widget's font() alone would
  // only repeat what was requested.
  const QFontInfo font(vcl::NativeWidget(control)->font());
  return {font.family().toStdString(), font.pixelSize(), font.bold()};
}

// repaint() paints before it returns, where update() would leave the paint to a later turn of the
// event loop.
void RepaintAsUncovered(vcl::TForm& form) { vcl::NativeWidget(form)->repaint(); }

// Must be called before the step that opens the window, since that step may not return until the
// window closes. The check every 10 ms then runs from the modal window's own loop, and act is
// called once, for the first visible one.
void WhenModalOpens(std::function<void(ModalWindow&)> act) {
  Every(10, [act = std::move(act)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return false;
    // The wrapper lives only for this call, so act must not keep a reference to it.
    QtModalWindow window(modal);
    act(window);
    return true;
  });
}

bool ModalOpen() { return QApplication::activeModalWidget() != nullptr; }

std::uintptr_t OpenModalId() {
  return reinterpret_cast<std::uintptr_t>(QApplication::activeModalWidget());
}

void RequestCloseFromOutside(CloseRequest request) {
  // Raises a real signal in this process, so the request takes the program's own signal handling.
  // With no handler installed, the default action of either signal ends the process.
  std::raise(request == CloseRequest::Hangup ? SIGHUP : SIGTERM);
}

}  // namespace vcl_test
