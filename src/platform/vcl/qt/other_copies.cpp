/*
 * Walks the X server's window tree level by level from the root, looking for a window with a given
 * title and client position. OtherWindowAt drives the walk: Children turns one level into the
 * next, Titled keeps the windows whose title matches, and only those are asked for their position.
 * Both helpers send their whole batch of requests before reading the first reply, so a level does
 * not cost a round trip for each window.
 */
#include "platform/vcl/qt/other_copies.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <vector>

namespace vcl {

namespace {

// A window manager puts each client inside frames of its own; the client lies a few levels
// below the root.
constexpr int kLevelsBelowRoot = 3;

template <class Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

// xcb hands out replies allocated with malloc and leaves them to the caller, hence free as the
// deleter; a null reply gives an empty pointer.
template <class Reply>
ReplyPointer<Reply> Owned(Reply* reply) {
  return ReplyPointer<Reply>(reply, &std::free);
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  // The 1 asks for an existing atom only: a name that nobody has interned yet gives XCB_ATOM_NONE
  // instead of a new atom.
  auto reply = Owned(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(qstrlen(name)), name),
      nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The windows below `parents`, one level down; the requests go out together.
std::vector<xcb_window_t> Children(xcb_connection_t* connection,
                                   const std::vector<xcb_window_t>& parents) {
  std::vector<xcb_query_tree_cookie_t> cookies;
  cookies.reserve(parents.size());
  for (const xcb_window_t parent : parents) cookies.push_back(xcb_query_tree(connection, parent));
  std::vector<xcb_window_t> children;
  for (const xcb_query_tree_cookie_t cookie : cookies) {
    auto reply = Owned(xcb_query_tree_reply(connection, cookie, nullptr));
    // A window may be destroyed after its parent listed it; its query then fails and its branch is
    // skipped.
    if (!reply) continue;
    const xcb_window_t* found = xcb_query_tree_children(reply.get());
    children.insert(children.end(), found, found + xcb_query_tree_children_length(reply.get()));
  }
  return children;
}

// Those of `windows` whose title (_NET_WM_NAME, as the toolkit sets it) is `caption`.
std::vector<xcb_window_t> Titled(xcb_connection_t* connection,
                                 const std::vector<xcb_window_t>& windows, xcb_atom_t nameAtom,
                                 xcb_atom_t utf8Atom, const QByteArray& caption) {
  std::vector<xcb_get_property_cookie_t> cookies;
  cookies.reserve(windows.size());
  // The length counts 4-byte units. One unit beyond the caption's whole ones is enough to tell a
  // longer title apart: a caption of 8 bytes asks for 3 units, so up to 12 bytes come back.
  const auto longest = static_cast<uint32_t>(caption.size() / 4 + 1);
  for (const xcb_window_t window : windows) {
    cookies.push_back(xcb_get_property(connection, 0, window, nameAtom, utf8Atom, 0, longest));
  }
  std::vector<xcb_window_t> titled;
  for (std::size_t i = 0; i < cookies.size(); ++i) {
    auto reply = Owned(xcb_get_property_reply(connection, cookies[i], nullptr));
    // A window without the property answers with format 0, not with a null reply.
    if (!reply || reply->format != 8) continue;
    const QByteArray value(static_cast<const char*>(xcb_get_property_value(reply.get())),
                           xcb_get_property_value_length(reply.get()));
    if (value == caption) titled.push_back(windows[i]);
  }
  return titled;
}

}  // namespace

bool OtherWindowAt(const QWidget& self, const QString& caption, QPoint clientOrigin) {
  // Only the X11 platform's own connection: another platform (offscreen) may offer the
  // interface without one.
  if (qGuiApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) return false;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr || caption.isEmpty()) return false;
  xcb_connection_t* connection = x11->connection();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (screen == nullptr) return false;
  const xcb_atom_t nameAtom = Atom(connection, "_NET_WM_NAME");
  const xcb_atom_t utf8Atom = Atom(connection, "UTF8_STRING");
  const auto own = static_cast<xcb_window_t>(self.winId());
  const QByteArray title = caption.toUtf8();

  std::vector<xcb_window_t> level{screen->root};
  // Depth 0 looks at the root's own children and depth 2 at the third level down.
  for (int depth = 0; depth < kLevelsBelowRoot && !level.empty(); ++depth) {
    level = Children(connection, level);
    for (const xcb_window_t window : Titled(connection, level, nameAtom, utf8Atom, title)) {
      if (window == own) continue;
      // The window's own (0, 0) in root coordinates is its client corner, however many frames lie
      // between.
      auto place = Owned(xcb_translate_coordinates_reply(
          connection, xcb_translate_coordinates(connection, window, screen->root, 0, 0), nullptr));
      if (place && QPoint(place->dst_x, place->dst_y) == clientOrigin) return true;
    }
  }
  return false;
}

}  // namespace vcl
