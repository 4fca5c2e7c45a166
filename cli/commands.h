#pragma once
// cli/: quillctl, the command-line front over the same core as the windows (never their widgets).

#include <QString>
#include <QStringList>

namespace quill::cli {

struct TGlobalOptions {
  QString Archive;  // PATH or SERVER:PATH; empty: the registry's current archive
  QString Home;     // program folder override
  bool Json = false;
};

// Runs one command; answers the process exit status.
int Run(const TGlobalOptions& options, const QStringList& args);

}  // namespace quill::cli
