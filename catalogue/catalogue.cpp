#include "catalogue/catalogue.h"

#include "catalogue/dm_album.h"
#include "catalogue/dm_document.h"
#include "catalogue/dm_film.h"
#include "catalogue/dm_foto.h"
#include "catalogue/dm_kwaliteit.h"
#include "catalogue/dm_locaties.h"
#include "catalogue/dm_reportage.h"
#include "common/log.h"
#include "store/dm_main.h"

namespace {

TCatalogue* gInstance = nullptr;

// Logs and swallows std::exception only; other exception types still propagate.
void Guarded(const QString& where, const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    Log(where, QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
  }
}

}  // namespace

TCatalogue::TCatalogue(TdmMain& main) : fMain(main) {
  fFoto = std::make_unique<TdmFoto>(main);
  fFilm = std::make_unique<TdmFilm>(main);
  fReportage = std::make_unique<TdmReportage>(main);
  fAlbum = std::make_unique<TdmAlbum>(main);
  fKwaliteit = std::make_unique<TdmKwaliteit>(main);
  fLocaties = std::make_unique<TdmLocaties>(main);
  fDocument = std::make_unique<TdmDocument>(main);

  TdmMain::TCallbacks& callbacks = main.Callbacks();
  // The earlier handlers are kept so the new ones can call them first and the destructor can
  // restore them.
  fPrevCreate = callbacks.CreateCollections;
  fPrevFree = callbacks.FreeCollections;
  fPrevAfterConnect = callbacks.AfterConnect;
  callbacks.CreateCollections = [this] {
    if (fPrevCreate) fPrevCreate();
    CreateCollections();
  };
  callbacks.FreeCollections = [this] {
    if (fPrevFree) fPrevFree();
    FreeCollections();
  };
  callbacks.AfterConnect = [this] {
    if (fPrevAfterConnect) fPrevAfterConnect();
    AfterConnect();
  };
  // A later catalogue takes over the instance.
  gInstance = this;
}

TCatalogue::~TCatalogue() {
  // The session may outlive us: our collections go now, saved while the archive is still open.
  if (fMain.IsConnected()) FreeCollections();
  TdmMain::TCallbacks& callbacks = fMain.Callbacks();
  callbacks.CreateCollections = fPrevCreate;
  callbacks.FreeCollections = fPrevFree;
  callbacks.AfterConnect = fPrevAfterConnect;
  // Only the catalogue that is still the instance clears it, so an older one going away leaves a
  // newer one in place.
  if (gInstance == this) gInstance = nullptr;
  // Data modules go in the reverse order of their creation.
  fDocument.reset();
  fLocaties.reset();
  fKwaliteit.reset();
  fAlbum.reset();
  fReportage.reset();
  fFilm.reset();
  fFoto.reset();
}

TCatalogue* TCatalogue::Instance() {
  return gInstance;
}

void TCatalogue::CreateCollections() {
  fKeywords = std::make_unique<TGlobalKeywords>();
  fDocuments = std::make_unique<TDocuments>();
}

void TCatalogue::FreeCollections() {
  // Each save is guarded on its own, so a failing keyword save still lets the documents save. Both
  // collections are freed either way.
  if (fKeywords) Guarded(QStringLiteral("TCatalogue.FreeCollections"), [this] { fKeywords->Save(); });
  if (fDocuments) Guarded(QStringLiteral("TCatalogue.FreeCollections"), [this] { fDocuments->Save(); });
  fKeywords.reset();
  fDocuments.reset();
}

void TCatalogue::AfterConnect() {
  // An archive whose location list cannot be read still opens; the list stays empty.
  Guarded(QStringLiteral("TCatalogue.AfterConnect"), [this] { fFoto->Locations().Load(); });
}

TGlobalKeywords& TCatalogue::GlobalKeywords() {
  if (!fKeywords) fKeywords = std::make_unique<TGlobalKeywords>();
  return *fKeywords;
}

TDocuments& TCatalogue::Documents() {
  if (!fDocuments) fDocuments = std::make_unique<TDocuments>();
  return *fDocuments;
}

TGlobalKeywords& TCatalogue::KeywordMaster() {
  if (gInstance) return gInstance->GlobalKeywords();
  // Built on first use and shared by every caller while no catalogue exists.
  static TGlobalKeywords standIn;
  return standIn;
}

TDocuments& TCatalogue::DocumentMaster() {
  if (gInstance) return gInstance->Documents();
  static TDocuments standIn;
  return standIn;
}
