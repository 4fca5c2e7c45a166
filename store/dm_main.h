#pragma once
// store/: the archive. The Firebird wrapper (the only code that speaks to the database
// library), the archive session below, the schema and its upgrade, the persistent object framework,
// and the settings objects kept in the archive. Uses common/ only; its dialogs live in store/ui/.
//
// The main data module: owns the one connection to the current archive, opens
// and closes it, brings its schema up to date on every connect, and answers the
// archive's key/value table SYSTEEM.

#include "store/fb_database.h"

class TTextBlobObj;
class TImportOptions;
class TImportSettings;
class TRawSettings;

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Where an archive lives: a path and the server that holds it ("localhost" or
// empty for a local file, opened through the embedded engine).
struct TArchiveLocation {
  QString Path;
  QString Server = QStringLiteral("localhost");

  // "PATH" or "SERVER:PATH"; a colon inside a path ("/a:b/x.adb") is not a server.
  static TArchiveLocation Parse(const QString& text);
  bool IsLocal() const;
};

class TdmMain {
 public:
  enum TState { Closed = 0, Connected = 1, Open = 2 };

  // What the archive session needs from the windows and the rest of the
  // program. Every member may stay empty; tests and quillctl fill only some.
  struct TCallbacks {
    std::function<std::optional<TArchiveLocation>()> CurrentArchive;  // the registry's current archive
    std::function<void()> DisableCommands;
    std::function<void()> EnableCommands;
    std::function<void()> RefreshWindows;
    std::function<void(const QString&)> SetTitle;
    std::function<void(const QString&)> ShowMessage;  // a plain message box
    std::function<void()> CreateCollections;          // archive-wide collections, empty
    std::function<void()> FreeCollections;            // save and free them
    std::function<void()> AfterConnect;               // e.g. load the location list
  };

  static constexpr const char* CurrentVersion = "4.4.0";

  explicit TdmMain(const TDbCredentials& credentials = TDbCredentials::FromEnvironment());
  ~TdmMain();
  TdmMain(const TdmMain&) = delete;
  TdmMain& operator=(const TdmMain&) = delete;

  TCallbacks& Callbacks() { return fCallbacks; }
  void SetCredentials(const TDbCredentials& credentials) { fCredentials = credentials; }
  // The login of this session, for the work the engine's services do on the same archive.
  const TDbCredentials& Credentials() const { return fCredentials; }

  // Closes any open archive and opens the registry's current one. Failures
  // are reported through ShowMessage and logged, never raised.
  bool OpenCurrentArchive();
  // Opens the archive and runs the upgrade; raises on failure after putting a
  // previously open archive back.
  void Connect(const QString& path, const QString& server = QStringLiteral("localhost"));
  void Disconnect() noexcept;
  bool IsConnected() const { return fDb.IsOpen(); }
  TState State() const { return fState; }
  QString DatabasePath() const { return fPath; }
  // Where imports put their copies when the import options name no folder: "Images" beside a
  // local archive's database file; empty for an archive on a server (its folders are not ours).
  QString DefaultImageFolder() const;

  void ExecSQL(const QString& statement);
  void ExecSQLDirect(const QString& statement);
  bool FieldExists(const QString& table, const QString& field);
  bool TableExists(const QString& table);
  bool IndexExists(const QString& table, const QString& index);

  QString GetDbGuid();
  void CreateDbGuid();

  // A claim among the programs sharing the archive (a SYSTEEM row under key, committed at once):
  // true for the one program whose claim is written, false while another holds it. Release lets go.
  bool Claim(const QString& key);
  void Release(const QString& key);

  QStringList ReadSystemBlob(const QString& key);
  void WriteSystemBlob(const QString& key, const QString& text);

  // Settings kept per archive: stored under their class name in SYSTEEM.
  // The typed wrappers (LoadImportSettings ... SaveRawSettings) call these.
  void LoadSystemSettings(TTextBlobObj& settings);
  void SaveSystemSettings(const TTextBlobObj& settings);
  void LoadImportSettings(TImportSettings& settings);
  void SaveImportSettings(const TImportSettings& settings);
  // The options' RAW settings (attached or their own) are loaded and saved with them.
  void LoadImportOptions(TImportOptions& options);
  void SaveImportOptions(const TImportOptions& options);
  void LoadRawSettings(TRawSettings& settings);
  void SaveRawSettings(const TRawSettings& settings);

  // Never raises: a failing phase is rolled back and shown.
  void UpgradeSchema();
  // The stored schema version text ("" when absent).
  QString DbVersion();

  TFbDatabase& Database() { return fDb; }

  // Working number of a version text: "4.3.0" -> 43, "2.1" -> 21, "" -> 0.
  static int VersionNumber(const QString& versionText);
  // The version text as compared with the current one: at most one ".".
  static QString ShortVersion(const QString& versionText);

 private:
  void Message(const QString& text);
  QString SysteemText(const QString& key);

  TDbCredentials fCredentials;
  TFbDatabase fDb;
  TState fState = Closed;
  QString fPath;
  TCallbacks fCallbacks;
};
