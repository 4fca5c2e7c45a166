#pragma once
// quillctl's commands over the catalogue model.

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

class TCatalogue;

namespace quill::cli {

// A command used the wrong way: exit status 2.
struct TUsageError : std::runtime_error {
  explicit TUsageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

struct TModelContext {
  TCatalogue& Catalogue;  // on the open archive
  bool Json = false;
};

struct TModelCommand {
  const char* Name;
  const char* Usage;
  const char* Summary;
  int (*Handler)(TModelContext&, QString verb, QStringList args);
};

const std::vector<TModelCommand>& ModelCommands();

}  // namespace quill::cli
