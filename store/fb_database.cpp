/*
 * Wraps the Firebird object interface: TFbDatabase holds one attachment and at most one shared
 * transaction, and TFbQuery prepares a statement, binds QVariant parameters, runs it and decodes
 * result rows back into QVariants. Named parameters such as ":id" are rewritten to "?" before
 * preparing, and values are then bound by name or by "#k" position. Each engine call runs with a
 * fresh status object inside Guard, which turns engine exceptions into EDatabaseError carrying the
 * message and the gds code. A query uses the database's transaction when one is active and the
 * query is not independent; otherwise it starts its own, which is committed after Execute or when
 * its cursor closes. Calls go Prepare, SetParam, then Execute, or Open, Next and Value followed by
 * Close.
 */
#include "store/fb_database.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>

using namespace Firebird;

namespace {

IMaster* Master() {
  // The master interface is fetched once, on first use, and shared by every later call.
  static IMaster* master = fb_get_master_interface();
  return master;
}

IUtil* Util() {
  return Master()->getUtilInterface();
}

// One status object per call, disposed with its scope.
class TStatus {
 public:
  // ThrowStatusWrapper makes a failing call throw FbException instead of returning an error code,
  // which Guard relies on.
  TStatus() : fRaw(Master()->getStatus()), fWrapper(fRaw) {}
  ~TStatus() { fRaw->dispose(); }
  ThrowStatusWrapper* operator&() { return &fWrapper; }

 private:
  IStatus* fRaw;
  ThrowStatusWrapper fWrapper;
};

QString FormatStatus(IStatus* status) {
  char buffer[2048];
  // The engine writes the message into the fixed buffer, cut to fit its size, and trailing
  // whitespace is trimmed.
  Util()->formatStatus(buffer, sizeof buffer, status);
  return QString::fromUtf8(buffer).trimmed();
}

int GdsCode(IStatus* status) {
  const intptr_t* errors = status->getErrors();
  // Only a status vector that starts with a gds argument yields a code; any other gives 0, which
  // IsContention treats as no conflict.
  return errors && errors[0] == isc_arg_gds ? int(errors[1]) : 0;
}

// Runs f and turns the engine's exception into ours.
template <class F>
auto Guard(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const FbException& e) {
    // Only engine exceptions are translated; an EDatabaseError thrown inside f passes through
    // unchanged.
    throw EDatabaseError(FormatStatus(e.getStatus()), GdsCode(e.getStatus()));
  }
}

// Transaction parameters: read-write, read committed with record versions, and waiting on locks
// rather than failing at once.
const unsigned char kTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                              isc_tpb_wait};

constexpr unsigned kUtf8CharSet = 4;
constexpr unsigned kOctetsCharSet = 1;

QDateTime DecodeTimestamp(const ISC_TIMESTAMP& ts) {
  unsigned y, mo, d, h, mi, s, frac;
  Util()->decodeDate(ts.timestamp_date, &y, &mo, &d);
  Util()->decodeTime(ts.timestamp_time, &h, &mi, &s, &frac);
  // frac is divided by 10 here and msec is multiplied by 10 in EncodeTimestamp, so the two
  // conversions undo each other: 250 ms is stored as 2500.
  return QDateTime(QDate(int(y), int(mo), int(d)), QTime(int(h), int(mi), int(s), int(frac / 10)));
}

ISC_TIMESTAMP EncodeTimestamp(const QDateTime& dt) {
  ISC_TIMESTAMP ts;
  const QDate date = dt.date();
  const QTime time = dt.time();
  ts.timestamp_date = Util()->encodeDate(unsigned(date.year()), unsigned(date.month()), unsigned(date.day()));
  ts.timestamp_time = Util()->encodeTime(unsigned(time.hour()), unsigned(time.minute()), unsigned(time.second()),
                                         unsigned(time.msec()) * 10);
  return ts;
}

// Ends a transaction without raising; the handle is gone afterwards either way.
void RollbackQuietly(ITransaction*& transaction) noexcept {
  if (!transaction) return;
  try {
    TStatus status;
    // A successful rollback releases the handle. If it fails, the handle is released without it,
    // and either way the pointer is cleared below.
    transaction->rollback(&status);
  } catch (const FbException&) {
    transaction->release();
  }
  transaction = nullptr;
}

// Commits, or rolls back and raises: a write that did not commit must not look done.
void CommitOrThrow(ITransaction*& transaction) {
  if (!transaction) return;
  try {
    // Guard turns a failure into EDatabaseError before the catch below rolls back and rethrows it.
    Guard([&] {
      TStatus status;
      transaction->commit(&status);  // releases on success
    });
  } catch (...) {
    RollbackQuietly(transaction);
    throw;
  }
  // Reached only after a commit that released the handle.
  transaction = nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------

TDbCredentials TDbCredentials::FromEnvironment() {
  // Each variable overrides the struct's default only when it is set and non-empty, so an empty
  // password variable keeps the default password.
  TDbCredentials c;
  const QByteArray user = qgetenv("QUILLORA_DB_USER");
  const QByteArray password = qgetenv("QUILLORA_DB_PASSWORD");
  if (!user.isEmpty()) c.User = QString::fromUtf8(user);
  if (!password.isEmpty()) c.Password = QString::fromUtf8(password);
  return c;
}

QString QuotedStr(const QString& text) {
  QString s = text;
  // Doubling each single quote makes the text a valid SQL literal: it's becomes 'it''s'.
  s.replace(QLatin1Char('\''), QLatin1String("''"));
  return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// Copies the SQL through unchanged except for parameters. ":id" becomes "?" with "id" appended to
// names, and each bare "?" is recorded as "#k", where k is its 1-based place among all parameters.
// "where a = :id and b = ?" gives "where a = ? and b = ?" with names ["id", "#2"]. Quoted text and
// comments are copied whole, so a colon inside them is not a parameter.
QString ConvertNamedParams(const QString& sql, QStringList& names) {
  names.clear();
  QString out;
  out.reserve(sql.size());
  const int n = int(sql.size());
  for (int i = 0; i < n; ++i) {
    const QChar c = sql[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {  // literal or quoted name: copy through
      int j = i + 1;
      while (j < n) {
        if (sql[j] == c) {
          // A doubled quote is an escaped quote inside the literal, so the scan skips both and
          // continues.
          if (j + 1 < n && sql[j + 1] == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      // If the closing quote is missing, j equals n and the rest of the text is copied as it is.
      out += sql.mid(i, j - i + 1);
      i = j;
    } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
      int j = int(sql.indexOf(QLatin1Char('\n'), i));
      // A line comment at the end of the text with no newline runs to the last character.
      if (j < 0) j = n - 1;
      out += sql.mid(i, j - i + 1);
      i = j;
    } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
      int j = int(sql.indexOf(QLatin1String("*/"), i + 2));
      j = j < 0 ? n - 1 : j + 1;
      out += sql.mid(i, j - i + 1);
      i = j;
    } else if (c == QLatin1Char(':') && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_'))) {
      int j = i + 1;
      while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_') || sql[j] == QLatin1Char('$'))) ++j;
      names << sql.mid(i + 1, j - i - 1);
      out += QLatin1Char('?');
      // i lands on the name's last character, so the loop's ++i resumes just after it.
      i = j - 1;
    } else if (c == QLatin1Char('?')) {
      names << QStringLiteral("#%1").arg(names.size() + 1);  // positional: SetParam("#k")
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------

TFbDatabase::TFbDatabase() = default;

TFbDatabase::~TFbDatabase() {
  Close();
}

QString TFbDatabase::DatabaseString(const QString& server, const QString& path) {
  const QString s = server.trimmed();
  // An empty server or "localhost" gives the bare path for a local attachment; "srv" with
  // "/data/a.fdb" gives "srv:/data/a.fdb".
  if (s.isEmpty() || s.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return path;
  return QStringLiteral("%1:%2").arg(s, path);
}

void TFbDatabase::Attach(const QString& databaseString, const TDbCredentials& credentials, bool create, int pageSize) {
  // Any earlier attachment is closed, with its transaction rolled back, before the new one is
  // made.
  Close();
  Guard([&] {
    TStatus status;
    IXpbBuilder* dpb = Util()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
    try {
      dpb->insertString(&status, isc_dpb_user_name, credentials.User.toUtf8().constData());
      dpb->insertString(&status, isc_dpb_password, credentials.Password.toUtf8().constData());
      // The dialect and the UTF8 connection charset are set on every attach; page size and the
      // database's default charset are set only when creating.
      dpb->insertInt(&status, isc_dpb_sql_dialect, Dialect);
      dpb->insertString(&status, isc_dpb_lc_ctype, "UTF8");
      if (create) {
        dpb->insertInt(&status, isc_dpb_page_size, pageSize);
        dpb->insertString(&status, isc_dpb_set_db_charset, "UTF8");
      }
      const QByteArray name = databaseString.toUtf8();
      IProvider* provider = Master()->getDispatcher();
      try {
        fAttachment = create ? provider->createDatabase(&status, name.constData(), dpb->getBufferLength(&status),
                                                        dpb->getBuffer(&status))
                             : provider->attachDatabase(&status, name.constData(), dpb->getBufferLength(&status),
                                                        dpb->getBuffer(&status));
      } catch (...) {
        // The dispatcher and the parameter builder are released on both the failure and the
        // success paths.
        provider->release();
        throw;
      }
      provider->release();
    } catch (...) {
      dpb->dispose();
      throw;
    }
    dpb->dispose();
  });
  // Set only after a successful attach, since Guard rethrows on failure.
  fDatabaseString = databaseString;
}

void TFbDatabase::Open(const QString& databaseString, const TDbCredentials& credentials) {
  Attach(databaseString, credentials, false, 0);
}

void TFbDatabase::Create(const QString& databaseString, const TDbCredentials& credentials, int pageSize) {
  Attach(databaseString, credentials, true, pageSize);
}

void TFbDatabase::Close() noexcept {
  // Pending shared work is rolled back, never committed, when closing.
  Rollback();
  if (!fAttachment) return;
  try {
    TStatus status;
    // Detach releases the attachment on success. If it fails, the handle is released anyway and
    // the pointer cleared, so Close never throws.
    fAttachment->detach(&status);  // releases on success
  } catch (const FbException&) {
    fAttachment->release();
  }
  fAttachment = nullptr;
}

ITransaction* TFbDatabase::StartOwnTransaction() {
  if (!fAttachment) throw EDatabaseError(QStringLiteral("Database not open"));
  return Guard([&] {
    TStatus status;
    return fAttachment->startTransaction(&status, sizeof kTpb, kTpb);
  });
}

void TFbDatabase::StartTransaction() {
  // Only one shared transaction at a time: Commit or Rollback must end it before another can
  // start.
  if (fTransaction) throw EDatabaseError(QStringLiteral("Transaction already active"));
  fTransaction = StartOwnTransaction();
}

void TFbDatabase::Commit() {
  CommitOrThrow(fTransaction);
}

void TFbDatabase::Rollback() noexcept {
  RollbackQuietly(fTransaction);
}

void TFbDatabase::Execute(const QString& sql) {
  if (!fAttachment) throw EDatabaseError(QStringLiteral("Database not open"));
  const QByteArray text = sql.toUtf8();
  // Without a shared transaction, the statement runs in a transaction of its own that is committed
  // right after, so each such Execute stands alone. With a shared one, nothing is committed until
  // Commit.
  ITransaction* own = fTransaction ? nullptr : StartOwnTransaction();
  try {
    Guard([&] {
      TStatus status;
      fAttachment->execute(&status, fTransaction ? fTransaction : own, 0, text.constData(), Dialect, nullptr, nullptr,
                           nullptr, nullptr);
    });
  } catch (...) {
    RollbackQuietly(own);
    throw;
  }
  CommitOrThrow(own);
}

// ---------------------------------------------------------------------------

TFbQuery::TFbQuery(TFbDatabase& db) : fDb(db) {}

TFbQuery::TFbQuery(TFbDatabase& db, const QString& sql) : fDb(db) {
  Prepare(sql);
}

TFbQuery::~TFbQuery() {
  Unprepare();
}

// Close runs first so that any cursor and own transaction end before the statement they depend on
// is freed.
void TFbQuery::Unprepare() noexcept {
  Close();
  if (fOutMeta) {
    fOutMeta->release();
    fOutMeta = nullptr;
  }
  if (fStatement) {
    try {
      TStatus status;
      // A successful free releases the statement; if it fails, the statement is released anyway.
      fStatement->free(&status);
    } catch (const FbException&) {
      fStatement->release();
    }
    fStatement = nullptr;
  }
  fFields.clear();
}

ITransaction* TFbQuery::UseTransaction() {
  // An independent query never joins the shared transaction. Its own transaction is started lazily
  // and reused until it is finished.
  if (fDb.Transaction() && !fIndependent) return fDb.Transaction();
  if (!fOwnTransaction) fOwnTransaction = fDb.StartOwnTransaction();
  return fOwnTransaction;
}

void TFbQuery::FinishOwnTransaction(bool commit) noexcept {
  // Rolls back when commit is false; with no own transaction both helpers return at once.
  if (!commit) return RollbackQuietly(fOwnTransaction);
  try {
    CommitOrThrow(fOwnTransaction);
  } catch (const EDatabaseError&) {
    // Only reads end here: their transaction has nothing to keep.
  }
}

void TFbQuery::Prepare(const QString& sql) {
  Unprepare();
  if (!fDb.IsOpen()) throw EDatabaseError(QStringLiteral("Database not open"));
  fSql = sql;
  // Parameter names are rebuilt on every Prepare and all values start null, so SetParam calls must
  // come after Prepare.
  const QByteArray text = ConvertNamedParams(sql, fParamNames).toUtf8();
  fParamValues.assign(size_t(fParamNames.size()), QVariant());
  ITransaction* tra = UseTransaction();
  try {
    Guard([&] {
      TStatus status;
      fStatement = fDb.Attachment()->prepare(&status, tra, 0, text.constData(), TFbDatabase::Dialect,
                                             IStatement::PREPARE_PREFETCH_METADATA);
      fOutMeta = fStatement->getOutputMetadata(&status);
      const unsigned count = fOutMeta->getCount(&status);
      fFields.resize(count);
      for (unsigned i = 0; i < count; ++i) {
        Field& f = fFields[i];
        const char* alias = fOutMeta->getAlias(&status, i);
        f.name = QString::fromUtf8(alias && *alias ? alias : fOutMeta->getField(&status, i));
        // Clearing the low bit drops the nullable flag, so fields compare against plain type
        // codes, as BuildInput does.
        f.type = fOutMeta->getType(&status, i) & ~1u;
        f.subType = unsigned(fOutMeta->getSubType(&status, i));
        f.scale = fOutMeta->getScale(&status, i);
        f.length = fOutMeta->getLength(&status, i);
        f.offset = fOutMeta->getOffset(&status, i);
        f.nullOffset = fOutMeta->getNullOffset(&status, i);
      }
      // One row buffer sized to the output message: Next fetches into it and Value reads each
      // field from it by offset.
      fRow.assign(fOutMeta->getMessageLength(&status), 0);
    });
  } catch (...) {
    // On failure the own transaction is rolled back and everything built so far is freed, which
    // leaves the query unprepared.
    FinishOwnTransaction(false);
    Unprepare();
    throw;
  }
  // The statement outlives the transaction it was prepared in.
  FinishOwnTransaction(true);
}

void TFbQuery::SetParam(const QString& name, const QVariant& value) {
  bool found = false;
  for (int i = 0; i < fParamNames.size(); ++i) {
    // Every matching position is set, so a name used twice, as in ":id ... :id", needs one call.
    // Names compare without regard to case.
    if (fParamNames[i].compare(name, Qt::CaseInsensitive) == 0) {
      fParamValues[size_t(i)] = value;
      found = true;
    }
  }
  if (!found) throw EDatabaseError(QStringLiteral("Parameter %1 not found").arg(name));
}

// Describes each parameter by the value bound to it rather than by its declared type, so the
// engine does the conversion. It then writes the values into a buffer laid out by that
// description. meta receives metadata that the caller must release.
void TFbQuery::BuildInput(std::vector<unsigned char>& buffer, IMessageMetadata*& meta) {
  meta = nullptr;
  Guard([&] {
    TStatus status;
    IMessageMetadata* declared = fStatement->getInputMetadata(&status);
    const unsigned count = declared->getCount(&status);
    // Each "?" in the SQL must match one engine parameter; on a mismatch the metadata is released
    // and an error is thrown.
    if (count != unsigned(fParamValues.size())) {
      declared->release();
      throw EDatabaseError(QStringLiteral("Parameter count mismatch in: %1").arg(fSql));
    }
    if (count == 0) {
      meta = declared;
      buffer.clear();
      return;
    }
    // Describe each parameter by the value we have and let the engine convert.
    IMetadataBuilder* builder = declared->getBuilder(&status);
    std::vector<QByteArray> bytes(count);
    for (unsigned i = 0; i < count; ++i) {
      const QVariant& v = fParamValues[i];
      const unsigned declaredType = declared->getType(&status, i) & ~1u;
      unsigned type = SQL_VARYING;
      unsigned length = 0;
      unsigned charSet = kUtf8CharSet;
      // A blob parameter always goes as a blob: byte arrays are sent as they are, other values as
      // UTF-8 text.
      if (declaredType == SQL_BLOB) {
        type = SQL_BLOB;
        length = sizeof(ISC_QUAD);
        bytes[i] = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
      } else if (v.isNull()) {
        type = declaredType;
        length = declared->getLength(&status, i);
      } else {
        switch (v.typeId()) {
          case QMetaType::Bool:
            // Booleans travel as the one-character text "T" or "F".
            bytes[i] = v.toBool() ? "T" : "F";
            length = 1;
            break;
          case QMetaType::Int:
          case QMetaType::Short:
          case QMetaType::UShort:
          case QMetaType::Char:
          case QMetaType::UChar:
            type = SQL_LONG;
            length = 4;
            break;
          case QMetaType::UInt:
          case QMetaType::LongLong:
          case QMetaType::ULongLong:
          case QMetaType::Long:
          case QMetaType::ULong: {
            const qlonglong x = v.toLongLong();
            // A 64-bit value that fits in 32 bits goes as SQL_LONG: 42 is sent in 4 bytes, while
            // 5000000000 needs SQL_INT64 with length 8.
            const bool small = x >= std::numeric_limits<int>::min() && x <= std::numeric_limits<int>::max();
            type = small ? SQL_LONG : SQL_INT64;
            length = small ? 4 : 8;
            break;
          }
          case QMetaType::Double:
          case QMetaType::Float:
            type = SQL_DOUBLE;
            length = 8;
            break;
          case QMetaType::QDateTime:
          case QMetaType::QDate:
            type = SQL_TIMESTAMP;
            length = sizeof(ISC_TIMESTAMP);
            break;
          case QMetaType::QByteArray:
            bytes[i] = v.toByteArray();
            charSet = kOctetsCharSet;
            length = unsigned(bytes[i].size());
            break;
          default:
            bytes[i] = v.toString().toUtf8();
            length = unsigned(bytes[i].size());
            break;
        }
        // An empty string still gets length 1 so that the description is valid; the length prefix
        // written later stays 0.
        if (type == SQL_VARYING && length == 0) length = 1;  // zero-length describes nothing
      }
      // OR-ing in 1 marks every parameter nullable, so the null flag written below is honoured.
      builder->setType(&status, i, type | 1u);
      if (type == SQL_VARYING || type == SQL_TEXT) builder->setCharSet(&status, i, charSet);
      builder->setLength(&status, i, length);
      // The declared scale is kept only when the type matches; otherwise the scale is 0 and the
      // engine converts.
      if (type != SQL_BLOB) builder->setScale(&status, i, type == declaredType ? declared->getScale(&status, i) : 0);
      if (type == SQL_BLOB) builder->setSubType(&status, i, declared->getSubType(&status, i));
    }
    declared->release();
    meta = builder->getMetadata(&status);
    builder->release();

    buffer.assign(meta->getMessageLength(&status), 0);
    unsigned char* base = buffer.data();
    for (unsigned i = 0; i < count; ++i) {
      const QVariant& v = fParamValues[i];
      const unsigned off = meta->getOffset(&status, i);
      auto* nullFlag = reinterpret_cast<ISC_SHORT*>(base + meta->getNullOffset(&status, i));
      const unsigned type = meta->getType(&status, i) & ~1u;
      if (v.isNull()) {
        *nullFlag = -1;
        continue;
      }
      *nullFlag = 0;
      switch (type) {
        case SQL_LONG: {
          const ISC_LONG x = ISC_LONG(v.toLongLong());
          std::memcpy(base + off, &x, sizeof x);
          break;
        }
        case SQL_INT64: {
          const ISC_INT64 x = v.toLongLong();
          std::memcpy(base + off, &x, sizeof x);
          break;
        }
        case SQL_DOUBLE: {
          const double x = v.toDouble();
          std::memcpy(base + off, &x, sizeof x);
          break;
        }
        case SQL_TIMESTAMP: {
          const QDateTime dt = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
          const ISC_TIMESTAMP ts = EncodeTimestamp(dt);
          std::memcpy(base + off, &ts, sizeof ts);
          break;
        }
        case SQL_BLOB: {
          ISC_QUAD id;
          // The blob is created in the transaction the statement will use and written in segments
          // of at most 32767 bytes, so 70000 bytes go as 32767, 32767 and 4466. Its id is then
          // stored in the message.
          IBlob* blob = fDb.Attachment()->createBlob(&status, UseTransaction(), &id, 0, nullptr);
          const QByteArray& data = bytes[i];
          for (qsizetype pos = 0; pos < data.size(); pos += 32767) {
            const unsigned chunk = unsigned(std::min<qsizetype>(32767, data.size() - pos));
            blob->putSegment(&status, chunk, data.constData() + pos);
          }
          blob->close(&status);
          std::memcpy(base + off, &id, sizeof id);
          break;
        }
        case SQL_VARYING: {
          const QByteArray& data = bytes[i];
          const ISC_USHORT len = ISC_USHORT(data.size());
          // A varying value is a two-byte length followed by the bytes.
          std::memcpy(base + off, &len, sizeof len);
          std::memcpy(base + off + sizeof len, data.constData(), size_t(data.size()));
          break;
        }
        default:
          break;
      }
    }
  });
}

void TFbQuery::RunWithInput(const TInputCall& call) {
  if (!fStatement) throw EDatabaseError(QStringLiteral("Statement not prepared"));
  // Close first ends any open cursor and its own transaction, so a query can be run again without
  // an explicit Close.
  Close();
  ITransaction* tra = UseTransaction();
  IMessageMetadata* inMeta = nullptr;
  try {
    std::vector<unsigned char> in;
    BuildInput(in, inMeta);
    Guard([&] {
      TStatus status;
      call(&status, tra, inMeta, in.empty() ? nullptr : in.data());
    });
  } catch (...) {
    // On failure the input metadata is released and any own transaction is rolled back, so a
    // failed write leaves nothing behind.
    if (inMeta) inMeta->release();
    FinishOwnTransaction(false);
    throw;
  }
  if (inMeta) inMeta->release();
}

void TFbQuery::Execute() {
  RunWithInput([this](ThrowStatusWrapper* status, ITransaction* tra, IMessageMetadata* inMeta, void* in) {
    // A singleton select (or EXECUTE PROCEDURE) returns its row here.
    fStatement->execute(status, tra, inMeta, in, fFields.empty() ? nullptr : fOutMeta,
                        fFields.empty() ? nullptr : fRow.data());
  });
  // Commits the own transaction, if one was used, and throws if that fails; under the shared
  // transaction nothing is committed here.
  CommitOrThrow(fOwnTransaction);
}

void TFbQuery::Open() {
  RunWithInput([this](ThrowStatusWrapper* status, ITransaction* tra, IMessageMetadata* inMeta, void* in) {
    // The own transaction stays open as long as the cursor does, until Close or a Next past the
    // last row ends it.
    fResultSet = fStatement->openCursor(status, tra, inMeta, in, fOutMeta, 0);
  });
}

bool TFbQuery::Next() {
  if (!fResultSet) return false;
  const int result = Guard([&] {
    TStatus status;
    return fResultSet->fetchNext(&status, fRow.data());
  });
  // Any other result, including no more data, closes the cursor and commits the own transaction.
  if (result == IStatus::RESULT_OK) return true;
  Close();
  return false;
}

void TFbQuery::Close() noexcept {
  if (fResultSet) {
    try {
      TStatus status;
      fResultSet->close(&status);
    } catch (const FbException&) {
      fResultSet->release();
    }
    fResultSet = nullptr;
  }
  // Closing commits the own transaction, and FinishOwnTransaction swallows any commit error.
  FinishOwnTransaction(true);
}

QString TFbQuery::FieldName(int index) const {
  return fFields.at(size_t(index)).name;
}

int TFbQuery::FieldIndex(const QString& name) const {
  for (size_t i = 0; i < fFields.size(); ++i)
    if (fFields[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

int TFbQuery::Require(const QString& name) const {
  const int i = FieldIndex(name);
  if (i < 0) throw EDatabaseError(QStringLiteral("Field %1 not found").arg(name));
  return i;
}

bool TFbQuery::IsNull(int index) const {
  const Field& f = fFields.at(size_t(index));
  ISC_SHORT flag;
  std::memcpy(&flag, fRow.data() + f.nullOffset, sizeof flag);
  return flag != 0;
}

QByteArray TFbQuery::ReadBlob(const void* blobId) const {
  QByteArray result;
  // Uses the transaction the row was read in, so with an own transaction blobs must be read before
  // Next runs out of rows or Close ends that transaction.
  ITransaction* tra = fDb.Transaction() && !fIndependent ? fDb.Transaction() : fOwnTransaction;
  Guard([&] {
    TStatus status;
    ISC_QUAD id;
    std::memcpy(&id, blobId, sizeof id);
    IBlob* blob = fDb.Attachment()->openBlob(&status, tra, &id, 0, nullptr);
    char chunk[32768];
    for (;;) {
      unsigned got = 0;
      // RESULT_SEGMENT means a partial segment was read and more follows; any other result, such
      // as no more data, ends the read.
      const int r = blob->getSegment(&status, sizeof chunk, chunk, &got);
      if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)
        result.append(chunk, qsizetype(got));
      else
        break;
    }
    blob->close(&status);
  });
  return result;
}

QVariant TFbQuery::Value(int index) const {
  const Field& f = fFields.at(size_t(index));
  if (IsNull(index)) return QVariant();
  const unsigned char* p = fRow.data() + f.offset;
  auto scaled = [&](qlonglong raw) -> QVariant {
    // A negative scale makes the value a double: raw 12345 with scale -2 gives 123.45. Otherwise
    // 64-bit columns stay qlonglong and the rest become int.
    if (f.scale < 0) return double(raw) / std::pow(10.0, -f.scale);
    if (f.type == SQL_INT64) return raw;
    return int(raw);
  };
  switch (f.type) {
    case SQL_TEXT: {
      QString s = QString::fromUtf8(reinterpret_cast<const char*>(p), qsizetype(f.length));
      // Fixed-length text comes padded: CHAR(1) 'T' must compare equal to "T".
      while (s.endsWith(QLatin1Char(' '))) s.chop(1);
      return s;
    }
    case SQL_VARYING: {
      ISC_USHORT len;
      std::memcpy(&len, p, sizeof len);
      return QString::fromUtf8(reinterpret_cast<const char*>(p + sizeof len), len);
    }
    case SQL_SHORT: {
      ISC_SHORT x;
      std::memcpy(&x, p, sizeof x);
      return scaled(x);
    }
    case SQL_LONG: {
      ISC_LONG x;
      std::memcpy(&x, p, sizeof x);
      return scaled(x);
    }
    case SQL_INT64: {
      ISC_INT64 x;
      std::memcpy(&x, p, sizeof x);
      return scaled(x);
    }
    case SQL_FLOAT: {
      float x;
      std::memcpy(&x, p, sizeof x);
      return double(x);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
      double x;
      std::memcpy(&x, p, sizeof x);
      return x;
    }
    case SQL_TIMESTAMP: {
      ISC_TIMESTAMP ts;
      std::memcpy(&ts, p, sizeof ts);
      return DecodeTimestamp(ts);
    }
    case SQL_TYPE_DATE: {
      ISC_DATE d;
      std::memcpy(&d, p, sizeof d);
      unsigned y, mo, day;
      Util()->decodeDate(d, &y, &mo, &day);
      return QDate(int(y), int(mo), int(day));
    }
    case SQL_TYPE_TIME: {
      ISC_TIME t;
      std::memcpy(&t, p, sizeof t);
      unsigned h, mi, s, frac;
      Util()->decodeTime(t, &h, &mi, &s, &frac);
      return QTime(int(h), int(mi), int(s), int(frac / 10));
    }
    case SQL_BOOLEAN:
      // A boolean is one byte, and any nonzero value means true.
      return *p != 0;
    case SQL_BLOB: {
      const QByteArray data = ReadBlob(p);
      // Blob subtype 1 is text and becomes a QString; every other subtype comes back as raw bytes.
      if (f.subType == 1) return QString::fromUtf8(data);
      return data;
    }
    default:
      // Types not listed give a null QVariant, the same as a SQL null.
      return QVariant();
  }
}

QByteArray TFbQuery::AsBytes(const QString& name) const {
  const QVariant v = Value(name);
  // Byte arrays come back as they are and every other value as its UTF-8 text; a null gives an
  // empty array.
  return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
}

QVariant TFbQuery::SingleValue(TFbDatabase& db, const QString& sql,
                               const std::vector<std::pair<QString, QVariant>>& params) {
  TFbQuery q(db, sql);
  for (const auto& [name, value] : params) q.SetParam(name, value);
  q.Open();
  QVariant result;
  // Only the first column of the first row is taken; with no row the result is a null QVariant.
  if (q.Next() && q.FieldCount() > 0) result = q.Value(0);
  q.Close();
  return result;
}

bool EDatabaseError::IsContention() const {
  // True for deadlocks, update and lock conflicts and duplicate-key violations; any other code,
  // including 0, gives false.
  switch (fGdsCode) {
    case isc_deadlock:
    case isc_update_conflict:
    case isc_lock_conflict:
    case isc_unique_key_violation:
    case isc_no_dup:
      return true;
    default:
      return false;
  }
}
