#pragma once
// Thin wrapper over Firebird's object-oriented client API: one attachment, an
// optional explicit transaction, prepared statements with named parameters and
// typed results. Everything runs in SQL dialect 1 with read-committed
// transactions that wait on locks.

#include "store/database_error.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Firebird {
class ThrowStatusWrapper;
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IMessageMetadata;
}  // namespace Firebird

// Who we log in as. The password is a secret: nothing here ever logs it.
struct TDbCredentials {
  static constexpr const char* DefaultUser = "sysdba";
  static constexpr const char* DefaultPassword = "plumbtide";
  QString User = DefaultUser;
  QString Password = DefaultPassword;

  // The defaults, overridden by QUILLORA_DB_USER / QUILLORA_DB_PASSWORD where set.
  static TDbCredentials FromEnvironment();
};

class TFbDatabase {
 public:
  static constexpr int Dialect = 1;

  TFbDatabase();
  ~TFbDatabase();
  TFbDatabase(const TFbDatabase&) = delete;
  TFbDatabase& operator=(const TFbDatabase&) = delete;

  // A local archive (no server, or "localhost") opens through the embedded
  // engine with the bare path; any other server is reached over TCP.
  static QString DatabaseString(const QString& server, const QString& path);

  void Open(const QString& databaseString, const TDbCredentials& credentials);
  // Creates a new, empty dialect-1 database with UTF8 as default character set
  // and leaves it open.
  void Create(const QString& databaseString, const TDbCredentials& credentials, int pageSize = 8192);
  void Close() noexcept;
  bool IsOpen() const { return fAttachment != nullptr; }
  QString DatabaseString() const { return fDatabaseString; }

  // Explicit transaction; while one runs, every statement and query of this
  // database uses it. Without one each statement runs in its own transaction.
  void StartTransaction();
  void Commit();
  void Rollback() noexcept;
  bool InTransaction() const { return fTransaction != nullptr; }

  // Runs one statement without result or parameters (DDL included), as written.
  void Execute(const QString& sql);

  Firebird::IAttachment* Attachment() const { return fAttachment; }
  Firebird::ITransaction* Transaction() const { return fTransaction; }
  Firebird::ITransaction* StartOwnTransaction();  // caller commits or rolls back

 private:
  void Attach(const QString& databaseString, const TDbCredentials& credentials, bool create, int pageSize);

  Firebird::IAttachment* fAttachment = nullptr;
  Firebird::ITransaction* fTransaction = nullptr;
  QString fDatabaseString;
};

// A prepared statement with ":name" parameters; a select is read row by row.
class TFbQuery {
 public:
  explicit TFbQuery(TFbDatabase& db);
  TFbQuery(TFbDatabase& db, const QString& sql);
  ~TFbQuery();
  TFbQuery(const TFbQuery&) = delete;
  TFbQuery& operator=(const TFbQuery&) = delete;

  void Prepare(const QString& sql);
  QString Sql() const { return fSql; }
  // Runs this query (prepare included, so set it first) in short transactions
  // of its own even while the database has an explicit one: for writes that
  // must commit at once and never roll back with the caller's work.
  void SetIndependent(bool independent) { fIndependent = independent; }
  bool Independent() const { return fIndependent; }
  // A null QVariant writes NULL. Strings, numbers, dates and byte arrays are
  // converted by the engine to the parameter's type (blobs included).
  void SetParam(const QString& name, const QVariant& value);
  QStringList ParamNames() const { return fParamNames; }

  void Execute();  // statement without result set
  void Open();     // statement with result set; positions before the first row
  bool Next();     // false at the end (and closes the cursor's own transaction)
  void Close() noexcept;
  bool IsOpen() const { return fResultSet != nullptr; }

  int FieldCount() const { return int(fFields.size()); }
  QString FieldName(int index) const;
  int FieldIndex(const QString& name) const;  // -1 when absent (case-insensitive)
  bool IsNull(int index) const;
  bool IsNull(const QString& name) const { return IsNull(Require(name)); }
  QVariant Value(int index) const;  // text -> QString, blob sub-type 1 -> QString, other blob -> QByteArray
  QVariant Value(const QString& name) const { return Value(Require(name)); }
  QString AsString(const QString& name) const { return Value(name).toString(); }
  int AsInteger(const QString& name) const { return Value(name).toInt(); }
  double AsFloat(const QString& name) const { return Value(name).toDouble(); }
  QDateTime AsDateTime(const QString& name) const { return Value(name).toDateTime(); }
  QByteArray AsBytes(const QString& name) const;

  // Convenience: run a select and answer the first column of its first row
  // (a null QVariant when there is no row).
  static QVariant SingleValue(TFbDatabase& db, const QString& sql,
                              const std::vector<std::pair<QString, QVariant>>& params = {});

 private:
  struct Field {
    QString name;
    unsigned type = 0, offset = 0, nullOffset = 0, length = 0, subType = 0;
    int scale = 0;
  };
  int Require(const QString& name) const;
  void Unprepare() noexcept;
  void BuildInput(std::vector<unsigned char>& buffer, Firebird::IMessageMetadata*& meta);
  // Builds the input message and makes one call with it; on failure this
  // query's own transaction is rolled back.
  using TInputCall =
      std::function<void(Firebird::ThrowStatusWrapper*, Firebird::ITransaction*, Firebird::IMessageMetadata*, void*)>;
  void RunWithInput(const TInputCall& call);
  Firebird::ITransaction* UseTransaction();
  void FinishOwnTransaction(bool commit) noexcept;
  QByteArray ReadBlob(const void* blobId) const;

  TFbDatabase& fDb;
  QString fSql;
  QStringList fParamNames;             // one per "?" in order
  std::vector<QVariant> fParamValues;  // same order
  Firebird::IStatement* fStatement = nullptr;
  Firebird::IMessageMetadata* fOutMeta = nullptr;
  Firebird::IResultSet* fResultSet = nullptr;
  Firebird::ITransaction* fOwnTransaction = nullptr;
  bool fIndependent = false;
  std::vector<Field> fFields;
  std::vector<unsigned char> fRow;
};

// Quotes a text as an SQL string literal by doubling single quotes.
QString QuotedStr(const QString& text);

// Replaces ":name" parameters outside literals and quoted names by "?" and
// lists the names in order.
QString ConvertNamedParams(const QString& sql, QStringList& names);
