// A text a screen reader reads but cannot edit, with no caret or selection: what a readout
// or a drop-down's chosen item offers through the toolkit's text interface, so readers that
// read texts get it whatever the control's role.
#pragma once

#include <QAccessibleTextInterface>
#include <QRect>
#include <QString>

namespace vcl {

class ReadOnlyText : public QAccessibleTextInterface {
 public:
  // The text as the reader gets it now.
  virtual QString Shown() const = 0;

  void selection(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override {
    const QString shown = Shown();
    if (endOffset < 0 || endOffset > shown.size()) endOffset = static_cast<int>(shown.size());
    if (startOffset < 0 || startOffset >= endOffset) return QString();
    return shown.mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(Shown().size()); }
  QRect characterRect(int) const override { return QRect(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
  }
};

}  // namespace vcl
