#pragma once
// The presenter's own file locator: a slide whose file is not where it was listed (a disc that came
// back under another mount point, a name a disc writer changed) is looked for on the mounted volumes.

#include <QString>
#include <QStringList>

class TSlideLocator {
 public:
  // roots: the volumes to look on, in order; empty means the mounted volumes at each look.
  explicit TSlideLocator(QStringList roots = {});

  // Where the file of path is: path itself when it exists; else, in this order, the file name in
  // the root of the working folder's volume, in the remembered root, the same with every "-" and
  // "#" of the name made "_", then on every volume the path's folders from each depth down (a
  // disc's "/media/a/pics/x.jpg" found as "/media/b/pics/x.jpg") with the name and with the
  // altered name, down to the name in the root. A file found elsewhere makes its volume the remembered root. Nothing
  // found: path as given.
  QString Locate(const QString& path);
  QString RememberedRoot() const { return fRemembered; }

 private:
  QStringList Roots() const;

  QStringList fRoots;
  QString fRemembered;
};
