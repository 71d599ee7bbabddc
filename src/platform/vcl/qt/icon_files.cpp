#include "platform/vcl/qt/icon_files.h"

#include <QDir>
#include <QFileInfo>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/vcl/qt/image_file.h"

namespace vcl {

namespace {

struct SizedFile {
  int size;
  QString path;
};

class SizedFilesEngine final : public QIconEngine {
 public:
  explicit SizedFilesEngine(std::vector<SizedFile> files) : files_(std::move(files)) {
    std::sort(files_.begin(), files_.end(),
              [](const SizedFile& a, const SizedFile& b) { return a.size < b.size; });
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
  }

  // The largest picture that fits, as an icon's pixmap may be smaller than asked but never
  // larger; the smallest one scaled down when none fits.
  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int wanted = std::min(size.width(), size.height());
    const SizedFile* chosen = &files_.front();
    for (const SizedFile& file : files_) {
      if (file.size <= wanted) chosen = &file;
    }
    QImage image = ReadImageFile(chosen->path);
    if (image.width() > size.width() || image.height() > size.height()) {
      image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return QPixmap::fromImage(std::move(image));
  }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (const SizedFile& file : files_) sizes.append(QSize(file.size, file.size));
    return sizes;
  }

  QIconEngine* clone() const override { return new SizedFilesEngine(*this); }
  QString key() const override { return QStringLiteral("SizedFiles"); }

 private:
  std::vector<SizedFile> files_;
};

}  // namespace

QIcon IconFromSizedFiles(const QString& path) {
  const QFileInfo file(path);
  const QString prefix = file.completeBaseName() + QLatin1Char('-');
  const QString suffix = QLatin1Char('.') + file.suffix();
  std::vector<SizedFile> files;
  // Names matched by hand: a wildcard filter is compiled as a regular expression, which
  // brings a regular-expression library into memory for good.
  for (const QString& name : QDir(file.path()).entryList(QDir::Files)) {
    if (!name.startsWith(prefix) || !name.endsWith(suffix)) continue;
    bool isNumber = false;
    const int size =
        name.mid(prefix.size(), name.size() - prefix.size() - suffix.size()).toInt(&isNumber);
    if (isNumber && size > 0) files.push_back({size, file.dir().filePath(name)});
  }
  if (files.empty()) return QIcon();
  return QIcon(new SizedFilesEngine(std::move(files)));
}

}  // namespace vcl
