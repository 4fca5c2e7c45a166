#pragma once
// "Open File Explorer here" and "Open Command window here": which folder is opened once the user was
// asked about a folder that does not exist.

#include <QString>

#include <functional>

enum class TFolderAnswer { Yes, No, Cancel };

class TFolderOpener {
 public:
  using TAsk = std::function<TFolderAnswer(const QString& question)>;

  // "Directory [%s] not found. " followed by a line break and "Create directory now?".
  static QString Question(const QString& folder);

  // The folder to open, or empty for nothing: a blank folder opens nothing; an existing one is used as
  // it is; for a missing one ask decides: Yes creates it with its missing parents, No answers
  // fallback (the program folder), Cancel nothing. A folder that cannot be created answers nothing.
  static QString Resolve(const QString& folder, const TAsk& ask, const QString& fallback);
};
