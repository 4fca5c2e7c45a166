#pragma once
// One display group of EXIF lines ("Exposure data", "Camera Id", ...): a title, the tag names that
// belong to it and the "name=value" lines it holds now.

#include <QString>
#include <QStringList>

class TExifStrings {
 public:
  TExifStrings(const QString& title, const QStringList& tagNames) : fTitle(title), fTagNames(tagNames) {}

  QString Title() const { return fTitle; }
  const QStringList& TagNames() const { return fTagNames; }
  const QStringList& Lines() const { return fLines; }

  // Whether a tag name belongs to the group, letter case ignored.
  bool Holds(const QString& tagName) const { return fTagNames.contains(tagName.trimmed(), Qt::CaseInsensitive); }
  void Clear() { fLines.clear(); }
  void Add(const QString& line) { fLines << line; }

 private:
  QString fTitle;
  QStringList fTagNames;
  QStringList fLines;
};
