// Answers the next modal box the program shows, as a user would: reads its caption and text,
// writes them to standard error ("box: <caption>|<text>") and presses its OK button.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

inline void AnswerModalBoxes() {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    std::fprintf(stderr, "box: %s|%s\n", box->windowTitle().toStdString().c_str(),
                 box->text().toStdString().c_str());
    std::fflush(stderr);
    box->button(QMessageBox::Ok)->click();
  });
  timer->start(20);
}
