/*
 * Runs the session with one archive. TdmMain owns the single TFbDatabase connection and moves it
 * through Closed, Connected and Open. OpenCurrentArchive asks the callbacks for the archive, calls
 * Connect, makes sure a GUID exists and then lets the windows catch up. Connect opens the
 * connection, hands it to TPersistence and upgrades the schema; on failure it puts back the
 * connection it replaced. The remaining methods work on that connection: catalogue lookups,
 * SYSTEEM text and blob rows, claims shared among programs, and parsing of version text.
 */
#include "store/dm_main.h"

#include "common/log.h"
#include "store/persistence.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

namespace {
const QString kModule = QStringLiteral("dmMain");

// Runs a callback only if it is set, because any member of TCallbacks may be left empty.
template <class F>
void Call(const std::function<F>& f) {
  if (f) f();
}
}  // namespace

TArchiveLocation TArchiveLocation::Parse(const QString& text) {
  TArchiveLocation location;
  location.Path = text;
  // Examples: "srv:/data/a.fdb" has colon 3 and no slash before it, so Server is "srv" and Path is
  // "/data/a.fdb". "C:\x" has colon 1 and stays a path. "/a:b/x.adb" has a slash before its colon
  // and stays a path. With no server part, Server keeps its default "localhost".
  const qsizetype colon = text.indexOf(QLatin1Char(':'));
  // "C:\\..." is a stored Windows path, not a one-letter server.
  if (colon > 1 && !text.left(colon).contains(QLatin1Char('/')) && !text.left(colon).contains(QLatin1Char('\\'))) {
    location.Server = text.left(colon);
    location.Path = text.mid(colon + 1);
  }
  return location;
}

bool TArchiveLocation::IsLocal() const {
  return Server.isEmpty() || Server.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

TdmMain::TdmMain(const TDbCredentials& credentials) : fCredentials(credentials) {
  Log(kModule + QStringLiteral(".Create"), QStringLiteral("start"));
  // The graphics-format registry joins here once it exists; no database access.
  Log(kModule + QStringLiteral(".Create"), QStringLiteral("ready"));
}

TdmMain::~TdmMain() {
  Log(kModule + QStringLiteral(".Destroy"), QStringLiteral("start"));
  Disconnect();
  Log(kModule + QStringLiteral(".Destroy"), QStringLiteral("ready"));
}

void TdmMain::Message(const QString& text) {
  Log(QStringLiteral("TdmMain"), QStringLiteral("Error: ") + text);
  if (fCallbacks.ShowMessage) fCallbacks.ShowMessage(text);
}

bool TdmMain::OpenCurrentArchive() {
  // Disconnect runs first so the collections of any archive still open are saved before the
  // switch.
  Disconnect();
  Call(fCallbacks.DisableCommands);
  QString path;
  try {
    const std::optional<TArchiveLocation> archive =
        fCallbacks.CurrentArchive ? fCallbacks.CurrentArchive() : std::nullopt;
    if (!archive || archive->Path.isEmpty()) throw EDatabaseError(QStringLiteral("No current archive"));
    path = archive->Path;
    Log(QStringLiteral("TdmMain.OpenCurrentArchive"), QStringLiteral("open ") + path);
    Call(fCallbacks.CreateCollections);
    Connect(archive->Path, archive->Server);
    if (GetDbGuid().isEmpty()) CreateDbGuid();
    Call(fCallbacks.AfterConnect);
    Call(fCallbacks.RefreshWindows);
    if (fCallbacks.SetTitle) fCallbacks.SetTitle(QFileInfo(path).completeBaseName());
    Call(fCallbacks.EnableCommands);
    // Open is set only after every step has succeeded. A failure earlier leaves the state below
    // Open, so the Disconnect in the catch block does not call FreeCollections.
    fState = Open;
    return true;
  } catch (const std::exception& e) {
    Disconnect();
    // path is still empty if the failure came before an archive was found.
    Message(QStringLiteral("Error connecting to database \"%1\"\n- %2 -").arg(path, QString::fromUtf8(e.what())));
    return false;
  }
}

void TdmMain::Connect(const QString& path, const QString& server) {
  QString previous;
  QString previousPath = fPath;
  // Switching an open session: the collections belong to the archive being left and are saved
  // there first, as Disconnect does; otherwise their changes would be lost.
  const bool wasOpen = fState == Open;
  // previous is filled only when a connection was open. An empty value means there is nothing to
  // restore after a failure.
  if (fDb.IsOpen()) {
    previous = fDb.DatabaseString();
    if (wasOpen) {
      try {
        Call(fCallbacks.FreeCollections);
      } catch (const std::exception& e) {
        Log(QStringLiteral("TdmMain.Connect"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
      }
    }
    fDb.Close();
    fState = Closed;
  }
  const QString databaseString = TFbDatabase::DatabaseString(server, path);
  try {
    fDb.Open(databaseString, fCredentials);
    TPersistence::SetDatabase(&fDb);  // every persistent object uses this connection
    fPath = path;
    fState = Connected;
    UpgradeSchema();
  } catch (...) {
    fDb.Close();
    TPersistence::ReleaseDatabase(&fDb);
    fState = Closed;
    fPath.clear();
    if (!previous.isEmpty()) {
      try {
        fDb.Open(previous, fCredentials);
        TPersistence::SetDatabase(&fDb);
        fPath = previousPath;
        fState = Connected;
        // Collections are recreated only if the session was Open, matching what was freed above.
        if (wasOpen) {
          Call(fCallbacks.CreateCollections);
          Call(fCallbacks.AfterConnect);
          fState = Open;
        }
      } catch (const std::exception& e) {
        Log(QStringLiteral("TdmMain.Connect"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
      }
    }
    throw;
  }
}

QString TdmMain::DefaultImageFolder() const {
  // A folder is derived only when the connection string equals the bare path; any other form
  // returns empty. Example: fPath "/data/a.fdb" gives "/data/Images".
  if (!fDb.IsOpen() || fPath.isEmpty() || fDb.DatabaseString() != fPath) return {};
  return QDir(QFileInfo(fPath).absolutePath()).filePath(QStringLiteral("Images"));
}

// Swallows every exception from FreeCollections, so closing and releasing the connection always
// happen.
void TdmMain::Disconnect() noexcept {
  try {
    if (fState == Open) Call(fCallbacks.FreeCollections);
  } catch (const std::exception& e) {
    Log(QStringLiteral("TdmMain.Disconnect"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
  } catch (...) {
  }
  fState = Closed;
  fDb.Close();
  TPersistence::ReleaseDatabase(&fDb);
  fPath.clear();
}

void TdmMain::ExecSQL(const QString& statement) {
  fDb.Execute(statement);
}

void TdmMain::ExecSQLDirect(const QString& statement) {
  fDb.Execute(statement);
}

// Names are upper-cased because Firebird keeps unquoted identifiers in upper case in its system
// tables.
bool TdmMain::FieldExists(const QString& table, const QString& field) {
  return TFbQuery::SingleValue(
             fDb,
             QStringLiteral("select count(*) from rdb$relation_fields\n"
                            "where rdb$field_name = :fieldname and rdb$relation_name = :tablename"),
             {{QStringLiteral("fieldname"), field.toUpper()}, {QStringLiteral("tablename"), table.toUpper()}})
             .toInt() > 0;
}

// RDB$SYSTEM_FLAG=0 limits the count to user tables.
bool TdmMain::TableExists(const QString& table) {
  return TFbQuery::SingleValue(fDb,
                               QStringLiteral("SELECT count(*)\nFROM RDB$RELATIONS\n"
                                              "WHERE RDB$SYSTEM_FLAG=0 and RDB$RELATION_NAME = :tablename"),
                               {{QStringLiteral("tablename"), table.toUpper()}})
             .toInt() > 0;
}

bool TdmMain::IndexExists(const QString& table, const QString& index) {
  return TFbQuery::SingleValue(
             fDb,
             QStringLiteral("SELECT count(*)   FROM RDB$INDICES  WHERE RDB$RELATION_NAME= "
                            ":tablename AND RDB$INDEX_NAME = :indexname"),
             {{QStringLiteral("tablename"), table.toUpper()}, {QStringLiteral("indexname"), index.toUpper()}})
             .toInt() > 0;
}

QString TdmMain::GetDbGuid() {
  return TFbQuery::SingleValue(fDb, QStringLiteral("select txtvalue from systeem where systeemkey = 'guid'"))
      .toString();
}

// Stored in upper case with braces. A null UUID writes no row, so GetDbGuid stays empty.
void TdmMain::CreateDbGuid() {
  const QUuid guid = QUuid::createUuid();
  if (guid.isNull()) return;
  TFbQuery q(fDb, QStringLiteral("insert into systeem (systeemkey, txtvalue)  values ('guid', :guid)"));
  q.SetParam(QStringLiteral("guid"), guid.toString(QUuid::WithBraces).toUpper());
  q.Execute();
}

// Relies on the primary key PK_SYSTEEM on systeemkey. A duplicate key is contention and gives
// false; any other error is raised.
bool TdmMain::Claim(const QString& key) {
  // The key is unique: of two programs inserting the same claim, one is refused.
  try {
    TFbQuery claim(fDb);
    claim.SetIndependent(true);
    claim.Prepare(QStringLiteral("insert into systeem (systeemkey, numvalue) values (:key, 0)"));
    claim.SetParam(QStringLiteral("key"), key);
    claim.Execute();
    return true;
  } catch (const EDatabaseError& e) {
    if (!e.IsContention()) throw;
    return false;
  }
}

void TdmMain::Release(const QString& key) {
  try {
    TFbQuery release(fDb);
    release.SetIndependent(true);
    release.Prepare(QStringLiteral("delete from systeem where systeemkey = :key"));
    release.SetParam(QStringLiteral("key"), key);
    release.Execute();
  } catch (const EDatabaseError& e) {
    // A claim left behind only holds up what it claimed; the work itself is done.
    Log(QStringLiteral("TdmMain.Release"), QStringLiteral("Error: ") + e.Message());
  }
}

// Any line ending splits the text and one trailing empty line is dropped. For example,
// "a\r\nb\r\n" gives ["a","b"]; empty text gives an empty list.
QStringList TdmMain::ReadSystemBlob(const QString& key) {
  TFbQuery q(fDb, QStringLiteral("select blobvalue from systeem where systeemkey = %1").arg(QuotedStr(key)));
  q.Open();
  // Reading writes nothing: a missing row reads empty and is made by the first write.
  if (!q.Next()) return {};
  const QString text = q.Value(0).toString();
  q.Close();
  if (text.isEmpty()) return {};
  QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

void TdmMain::WriteSystemBlob(const QString& key, const QString& text) {
  // The text goes in as a parameter: settings may hold anything, and a literal
  // would also cap the blob at the statement's length limit. Of two programs making the row at
  // once one is refused the key; it writes again, over the row the other made.
  for (int attempt = 1;; ++attempt) {
    try {
      TFbQuery q(fDb, QStringLiteral("update or insert into systeem (systeemkey, blobvalue) values (:systeemkey, "
                                     ":blobvalue) matching (systeemkey)"));
      q.SetParam(QStringLiteral("blobvalue"), text);
      q.SetParam(QStringLiteral("systeemkey"), key);
      q.Execute();
      return;
    } catch (const EDatabaseError& e) {
      // Retries only on contention, for at most 20 attempts; the contention on the 20th is raised.
      if (!e.IsContention() || attempt >= 20) throw;
    }
  }
}

QString TdmMain::SysteemText(const QString& key) {
  return TFbQuery::SingleValue(fDb,
                               QStringLiteral("select txtvalue from systeem where systeemkey = %1").arg(QuotedStr(key)))
      .toString();
}

QString TdmMain::DbVersion() {
  return SysteemText(QStringLiteral("dbVersion"));
}

// Example: for "4.3.0", p is 2, so left(3) returns "4.3". Text with at most one "." is returned
// unchanged.
QString TdmMain::ShortVersion(const QString& versionText) {
  if (versionText.count(QLatin1Char('.')) <= 1) return versionText;
  const int p = int(versionText.indexOf(QLatin1Char('.'))) + 1;
  return versionText.left(2 * p - 1);
}

// lround keeps values such as 4.3*10 from truncating to 42. Text that does not parse gives 0.
int TdmMain::VersionNumber(const QString& versionText) {
  bool ok = false;
  const double value = ShortVersion(versionText).toDouble(&ok);  // always "." as separator
  return ok ? int(std::lround(value * 10)) : 0;
}
