#pragma once
// catalogue/: the catalogue model, over store/ and imaging/: photos (foto), batches (film), series
// (reportage), categories, albums (favoriet), keywords, locations, documents, websites and copies
// (reproductie), their data modules (dm_*), and the commands on photos (photo_commands.h,
// develop_run.h). No widgets; its windows live in catalogue/ui/.
//
// The catalogue's part of the application context: its data modules, created
// in a fixed order, and the archive-wide collections (keywords, documents)
// that exist while an archive is open. One per program; entities reach it
// through Instance() (a photo's keyword links use its keywords as master).
//
//   TdmMain main;
//   TCatalogue catalogue(main);  // after TdmMain, destroyed before it
//   main.OpenCurrentArchive();

#include "catalogue/document.h"
#include "catalogue/global_keywords.h"

#include <functional>
#include <memory>

class TdmMain;
class TdmFoto;
class TdmFilm;
class TdmReportage;
class TdmAlbum;
class TdmKwaliteit;
class TdmLocaties;
class TdmDocument;

class TCatalogue {
 public:
  // Creates TdmFoto, TdmFilm, TdmReportage, TdmAlbum, TdmKwaliteit, TdmLocaties, TdmDocument in
  // this order and hooks the session's CreateCollections, FreeCollections and AfterConnect (any
  // handlers set before keep running first).
  explicit TCatalogue(TdmMain& main);
  // Saves the collections when an archive is still open, then puts the session's handlers back.
  ~TCatalogue();
  TCatalogue(const TCatalogue&) = delete;
  TCatalogue& operator=(const TCatalogue&) = delete;

  // The one catalogue of the process; nullptr before it is made and after it is gone.
  static TCatalogue* Instance();

  TdmMain& Main() { return fMain; }

  // Made on first use when the session did not make them (a bare Connect), so entities always
  // have their master; they load lazily.
  TGlobalKeywords& GlobalKeywords();
  TDocuments& Documents();
  // The keyword and document masters for entities: those of Instance(), or process-wide
  // stand-ins when there is no catalogue (their links then see only what the stand-ins load).
  static TGlobalKeywords& KeywordMaster();
  static TDocuments& DocumentMaster();

  // The session's collection hooks, also callable directly.
  void CreateCollections();
  void FreeCollections();  // saves, then frees
  void AfterConnect();     // loads the location list

  TdmFoto& Foto() { return *fFoto; }
  TdmFilm& Film() { return *fFilm; }
  TdmReportage& Reportage() { return *fReportage; }
  TdmAlbum& Album() { return *fAlbum; }
  TdmKwaliteit& Kwaliteit() { return *fKwaliteit; }
  TdmLocaties& Locaties() { return *fLocaties; }
  TdmDocument& Document() { return *fDocument; }

 private:
  TdmMain& fMain;
  std::unique_ptr<TdmFoto> fFoto;
  std::unique_ptr<TdmFilm> fFilm;
  std::unique_ptr<TdmReportage> fReportage;
  std::unique_ptr<TdmAlbum> fAlbum;
  std::unique_ptr<TdmKwaliteit> fKwaliteit;
  std::unique_ptr<TdmLocaties> fLocaties;
  std::unique_ptr<TdmDocument> fDocument;

  std::unique_ptr<TGlobalKeywords> fKeywords;
  std::unique_ptr<TDocuments> fDocuments;
  // Customers join here with the orders module.

  std::function<void()> fPrevCreate, fPrevFree, fPrevAfterConnect;
};
