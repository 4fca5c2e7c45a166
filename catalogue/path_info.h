#pragma once
// Where an album category lives, on disk and on its website. Local paths use
// the native separator; directory values read from the archive are kept as
// stored (they may carry Windows separators from older installations).

#include <QString>

struct TPathInfo {
  int WebsiteId = -1;         // -1: no category on the chain publishes anywhere
  QString WebPath;            // "a/b/": the categories below the one with the website
  QString SitePath;           // the root's web directory, "/", the web path without its trailing "/"
  QString LocalRelativePath;  // "a/b/": the categories below the one with the local directory
  QString LocalPath;          // local root, separator, relative path
  QString LocalRoot;          // the local directory found on the chain ("" when none)

  bool HasWebsite() const { return WebsiteId > 0; }
  bool operator==(const TPathInfo& other) const = default;

  // The separator this system puts between local directories.
  static QChar LocalSeparator();
  // base, a separator unless base already ends with one, then name; just
  // name when base is empty.
  static QString JoinLocal(const QString& base, const QString& name);
};
