// Drives the forms library's windows as a user and the window system would, through the
// backend's own windows: Qt's (on the offscreen platform) or Win32's (under Wine). One test
// body serves both backends; only this driver knows which one runs.
//
// Everything here runs on the GUI thread. "Through the window system" means what a user
// meets: a press goes to whatever window is at that point and is dropped by a window that
// takes no input (a form under a modal box, a control on a disabled panel).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/tcontrol.h"
#include "platform/vcl/tform.h"

namespace vcl_test {

// --- The loop ---------------------------------------------------------------------------

// Calls `step` every few milliseconds from whatever loop is running (the main loop, a modal
// form's or a message box's), until it returns true.
void Every(int intervalMs, std::function<bool()> step);
// Calls `act` once, after `ms`, from whatever loop runs then.
void After(int ms, std::function<void()> act);
// Handles messages until `done` holds or `timeoutMs` has passed; returns done().
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000);
// Handles messages for `ms`.
void Wait(int ms);

// --- Windows ------------------------------------------------------------------------------

struct Area {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Area&) const = default;
};

// Shown and painted on the screen.
bool WaitExposed(const vcl::TForm& form);
// Makes the form the active window (a user's click on it); true once it is.
bool Activate(vcl::TForm& form);
// The close box, or the window manager's close request.
void PressCloseBox(vcl::TForm& form);
// As the window system has it: stacked above normal windows.
bool StaysOnTop(const vcl::TForm& form);
// The window system's window behind the form now; a window made anew has another.
std::uintptr_t NativeWindowId(const vcl::TForm& form);
// Whether the user can resize the window by its frame.
bool Resizable(const vcl::TForm& form);
// The buttons the window's frame offers.
struct FrameButtons {
  bool close = false;
  bool minimise = false;
  bool maximise = false;
};
FrameButtons FrameButtonsOf(const vcl::TForm& form);
// The client area's size as the window system has it, in the layout's pixels.
Area ShownClientSize(const vcl::TForm& form);
// The part of the screen that a form's first placement centres it in.
Area CentringArea();

// --- Input ----------------------------------------------------------------------------------

enum class Mouse { Left, Right, Middle };
enum class Key { End, Return, Escape, Tab, Up, Down };

// A press and release at client point (x, y) of the form.
void Click(const vcl::TForm& form, Mouse button, int x, int y, bool shift = false);
// A press and release on the control, at (x, y) inside it, or at its centre.
void Click(const vcl::TControl& control, Mouse button = Mouse::Left, int x = -1, int y = -1);
// Gives the control the keyboard, as a click on it would, and types `text` or presses `key`.
void Type(const vcl::TControl& control, const std::string& text);
void Press(const vcl::TControl& control, Key key);
// Gives the control the keyboard, as a click on it would.
void GiveFocus(const vcl::TControl& control);
// The window system's id of the control that has the keyboard (0 for none), and of a
// control, to compare with it.
std::uintptr_t FocusedId();
std::uintptr_t ControlId(const vcl::TControl& control);
// A key pressed wherever the keyboard is now.
void PressOnFocused(Key key);
// Types `text` over the whole of an edit box's text, as a user selecting all of it and
// deleting it first.
void TypeOver(const vcl::TControl& control, const std::string& text);

// --- Drop-down lists -------------------------------------------------------------------------

// Opens the list with the keyboard, as the system has it (Alt+Down), the drop-down having the
// keyboard first.
void OpenDropDown(const vcl::TControl& comboBox);
// Whether its list is open now.
bool DropDownOpen(const vcl::TControl& comboBox);
// With the mouse: a click on the closed box opens its list, a click on item `index` there
// chooses it.
void ChooseByMouse(const vcl::TControl& comboBox, int index);
// The items the list holds and the text the closed box shows, as the window system has them.
std::vector<std::string> ShownItems(const vcl::TControl& comboBox);
std::string ShownChoice(const vcl::TControl& comboBox);

// --- Pixels -----------------------------------------------------------------------------------

// The colour (0xRRGGBB) of client pixel (x, y) of the form's image, where its canvas draws.
// Every device pixel under it must agree: at twice the size a pixel is a sharp block of four.
std::uint32_t ImagePixel(const vcl::TForm& form, int x, int y);
// What the window shows at client pixel (x, y), its controls included.
std::uint32_t ShownPixel(const vcl::TForm& form, int x, int y);
// The form's image size in device pixels, and device pixels per client pixel.
Area ImageSize(const vcl::TForm& form);
double DeviceScale(const vcl::TForm& form);
// Whether this run asked the window system for twice the size (a high-DPI screen).
bool RunAtTwiceTheSize();

// A picture of what a window or control shows, kept after it has gone: its client pixels
// (0xRRGGBB) row by row, each as the device pixel at its top left shows it.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t Pixel(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  bool operator==(const Picture&) const = default;
};
// What the window shows now, its controls included.
Picture PictureOf(const vcl::TForm& form);
Picture PictureOf(const vcl::TControl& control);
// A picture the program loads by this path, as the backend loads it (":/..." for the
// program's own pictures).
Picture PictureFile(const std::string& path);
// The program's icon as the window system shows it at `size` pixels, and the sizes it
// offers the window system.
Picture ApplicationIconAt(int size);
std::vector<int> ApplicationIconSizes();
// Writes the picture as a PNG file where the backend has a writer for it; false elsewhere.
bool SavePicture(const Picture& picture, const std::filesystem::path& file);

// A picture file of `size` x `size` pixels all in `rgb` (0xRRGGBB), in a format the backend's
// pictures come in, written into `folder`; returns its path.
std::filesystem::path WriteSolidPicture(const std::filesystem::path& folder, int size,
                                        std::uint32_t rgb);

// The paints a form or a control receives while the recorder lives, each with the bounding
// rectangle (client pixels) of what it brought to the screen.
class PaintRecorder {
 public:
  explicit PaintRecorder(const vcl::TForm& form);
  explicit PaintRecorder(const vcl::TControl& control);
  ~PaintRecorder();
  PaintRecorder(const PaintRecorder&) = delete;
  PaintRecorder& operator=(const PaintRecorder&) = delete;

  int Count() const { return static_cast<int>(areas_.size()); }
  const std::vector<Area>& Areas() const { return areas_; }
  void Clear() { areas_.clear(); }

  struct Hook;

 private:
  std::vector<Area> areas_;
  std::unique_ptr<Hook> hook_;
};

// --- What assistive technology and the font system report -----------------------------------

enum class Said { Name, Value, Role };
// What a screen reader is told about the control, asked the way one asks: through Qt's
// accessibility interface, or through the control's client object (WM_GETOBJECT, oleacc).
// The role is named as the system's screen readers name it ("combo box", "push button").
std::string Spoken(const vcl::TControl& control, Said what);
// The names of the items a screen reader finds in a drop-down's list, in order.
std::vector<std::string> SpokenItems(const vcl::TControl& comboBox);

// The font a control's text is really drawn with, after the font system's substitution.
struct ShownFont {
  std::string family;
  // In the layout's pixels.
  int pixelSize = 0;
  bool bold = false;
};
ShownFont FontShown(const vcl::TControl& control);
// Whether `family` is Arial or the metric twin a system without it draws Arial's texts with.
inline bool IsArialOrItsTwin(const std::string& family) {
  return family == "Arial" || family == "Liberation Sans";
}

// The window system asks the form to show its picture again, as when another window that
// covered it goes away.
void RepaintAsUncovered(vcl::TForm& form);

// --- Modal windows ----------------------------------------------------------------------------

// A modal window the program opened: a message box or the colour picker.
class ModalWindow {
 public:
  virtual ~ModalWindow() = default;
  virtual std::string Caption() const = 0;
  // A message box's text.
  virtual std::string Text() const = 0;
  enum class Icon { None, Error, Other };
  virtual Icon ShownIcon() const = 0;
  virtual int Buttons() const = 0;
  // Whether it is modal to the whole application (every form takes no input meanwhile).
  virtual bool ApplicationModal() const = 0;
  // Whether the box shows its text as it stands, never as markup.
  virtual bool PlainText() const = 0;
  // The colour picker's colour (0x00BBGGRR), and choosing another.
  virtual vcl::TColor CurrentColour() const = 0;
  virtual void ChooseColour(vcl::TColor colour) = 0;
  // As the user confirms (OK, Enter) or cancels (Cancel, the close box).
  virtual void Accept() = 0;
  virtual void Reject() = 0;
};

// Calls `act` once with the modal window as soon as one is open.
void WhenModalOpens(std::function<void(ModalWindow&)> act);
// Whether a modal window (a box or a modally shown form) is open now.
bool ModalOpen();
// The window system's id of the modal window open now (the topmost, when one opened over
// another), or 0; another window has another id.
std::uintptr_t OpenModalId();

// --- The session -------------------------------------------------------------------------------

// A close request from outside the windows, to the main form: from a service manager or at
// the end of the user's session (SIGTERM on Linux), or from the terminal that started the
// program (SIGHUP); on Windows both come as the console's close. Handled in the loop; may
// be asked from any thread.
enum class CloseRequest { Terminate, Hangup };
void RequestCloseFromOutside(CloseRequest request = CloseRequest::Terminate);

}  // namespace vcl_test
