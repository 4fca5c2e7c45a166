/*
 * Wraps libcurl's easy interface into a small FTP session: Connect checks the host and login, and
 * later calls each perform one request on the same handle. The server's answer lines, any listing
 * body and the upload source are gathered in the private state by static callbacks.
 * ChangeDirectory keeps the current folder as a list of path parts, and every request is aimed at
 * the URL built from those parts. Connect must succeed before ChangeDirectory, List, Delete,
 * Upload or RemoteSize do anything. Each failure sets LastFailure() and returns a one-line text
 * with the password masked.
 */
#include "export/ftp_client.h"

#include "common/log.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace {

// curl_global_init must run before the first easy handle and is not thread-safe itself, so
// call_once makes it run once however many clients are built.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The host part of our URLs ("name:port", "[v6]:port"). Only plain host names and addresses pass,
// so nothing typed into a website's settings can smuggle a user, a path or a query into a URL. The
// text is not repeated in errors: a "user:password@host" typed there must not show up.
bool ParseHost(const QString& text, int defaultPort, QByteArray* hostPort, QString* label, QString* error) {
  QString rest = text.trimmed();
  if (rest.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive)) rest = rest.mid(6);
  while (rest.endsWith(QLatin1Char('/'))) rest.chop(1);
  if (rest.isEmpty()) {
    *error = QStringLiteral("no FTP server given");
    return false;
  }
  QString host = rest;
  QString port;
  bool v6 = false;
  // A bracketed IPv6 address may be followed only by nothing or by ":port"; "[::1]x" or a missing
  // "]" is refused.
  if (rest.startsWith(QLatin1Char('['))) {
    const qsizetype close = rest.indexOf(QLatin1Char(']'));
    const QString after = close < 0 ? QString() : rest.mid(close + 1);
    if (close < 0 || (!after.isEmpty() && !after.startsWith(QLatin1Char(':')))) {
      *error = QStringLiteral("invalid FTP server name");
      return false;
    }
    // For "[::1]:21", close is 4, so the host is "::1" and the port is "21"; for "[::1]:", after
    // is ":" and the port stays empty, so the default port applies.
    host = rest.mid(1, close - 1);
    port = after.mid(1);
    v6 = true;
  } else if (rest.count(QLatin1Char(':')) == 1) {
    host = rest.section(QLatin1Char(':'), 0, 0);
    port = rest.section(QLatin1Char(':'), 1);
  } else if (rest.count(QLatin1Char(':')) > 1) {
    // More than one colon without brackets is taken as a bare IPv6 address with the default port,
    // since its colons cannot be told apart from a port separator.
    v6 = true;
  }

  int portNumber = defaultPort;
  if (!port.isEmpty()) {
    bool ok = false;
    portNumber = port.toInt(&ok);
    // A port that is not a number becomes 0, so it falls into the range check below with the same
    // error as 0 or 70000.
    if (!ok) portNumber = 0;
  }
  if (portNumber < 1 || portNumber > 65535) {
    *error = QStringLiteral("invalid FTP port");
    return false;
  }

  QByteArray hostBytes;
  if (v6) {
    static const QRegularExpression v6Address(QStringLiteral("^[0-9A-Fa-f:.]+$"));
    if (!v6Address.match(host).hasMatch()) {
      *error = QStringLiteral("invalid FTP server name");
      return false;
    }
    // The address may hold only hex digits, colons and dots, and brackets are put back so it can
    // stand in a URL before ":port".
    hostBytes = '[' + host.toLatin1() + ']';
  } else {
    // toAce turns an international name into its ASCII form and answers empty for names it cannot
    // convert; the pattern then rejects '@', '/', '?', blanks and the like.
    hostBytes = QUrl::toAce(host);
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]+$"));
    if (hostBytes.isEmpty() || !plain.match(QString::fromLatin1(hostBytes)).hasMatch()) {
      *error = QStringLiteral("invalid FTP server name");
      return false;
    }
  }
  *hostPort = hostBytes + ':' + QByteArray::number(portNumber);
  *label = QString::fromLatin1(*hostPort);
  return true;
}

// Owns the command lists of one request.
class TSList {
 public:
  // curl_slist_append starts from a null list, so an empty line list leaves get() null and Perform
  // sets no option for it.
  explicit TSList(const QList<QByteArray>& lines) {
    for (const QByteArray& line : lines) list_ = curl_slist_append(list_, line.constData());
  }
  ~TSList() { curl_slist_free_all(list_); }
  TSList(const TSList&) = delete;
  TSList& operator=(const TSList&) = delete;
  curl_slist* get() const { return list_; }

 private:
  curl_slist* list_ = nullptr;
};

}  // namespace

// Holds the easy handle, the session settings and the state of the request that is running; the
// callbacks get this object as their user pointer.
struct TFtpClient::TPrivate {
  struct TRequest {
    QByteArray url;
    bool noBody = false;
    bool createDirs = false;
    bool receiveBody = false;
    bool cancellable = true;
    QByteArray customRequest;
    QList<QByteArray> quote;      // sent right after the login, before changing directory
    QList<QByteArray> postQuote;  // sent in the request's directory, after the transfer
    QFile* source = nullptr;      // an upload
  };

  CURL* curl = nullptr;
  bool connected = false;
  QByteArray hostPort;
  QString hostLabel;
  QByteArray user;
  QByteArray password;
  QString passwordText;
  bool passive = true;
  bool hasMlsd = false;
  // The folder path below the login folder, one element per level; empty means the login folder
  // itself.
  QStringList cwd;
  int connectTimeout = DefaultConnectTimeout;
  int stallTimeout = DefaultStallTimeout;
  CancelCheck cancel;
  Progress progress;
  TFtpFailure failure = TFtpFailure::None;

  // State of the running request.
  QList<QByteArray> replies;
  QByteArray body;
  bool receiveBody = false;
  bool cancellable = false;
  bool reportProgress = false;
  QFile* source = nullptr;
  bool readFailed = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~TPrivate() { Drop(); }

  // The password copies are overwritten with zeros before they are released, so the freed buffers
  // do not keep them; the failure kind is left as it was.
  void Drop() {
    if (curl) curl_easy_cleanup(curl);
    curl = nullptr;
    connected = false;
    hasMlsd = false;
    cwd.clear();
    user.clear();
    password.fill('\0');
    password.clear();
    passwordText.fill(QLatin1Char('\0'));
    passwordText.clear();
  }

  // Percent-encodes one path part as UTF-8, so a "/" or blank inside a name cannot change the
  // URL's structure.
  QByteArray Escape(const QString& component) const {
    const QByteArray utf8 = component.toUtf8();
    char* escaped = curl_easy_escape(curl, utf8.constData(), int(utf8.size()));
    QByteArray result(escaped);
    curl_free(escaped);
    return result;
  }

  QByteArray DirUrl() const {
    QByteArray url = "ftp://" + hostPort + '/';
    for (const QString& part : cwd) url += Escape(part) + '/';
    return url;
  }

  // Every text a caller sees passes here; simplified() also joins a multi-line server answer into
  // one line.
  QString Clean(QString text) const {
    if (!passwordText.isEmpty()) text.replace(passwordText, QStringLiteral("***"));
    return text.simplified();
  }

  // Always answers false, so callers can return it directly.
  bool Fail(TFtpFailure kind, const QString& message, QString* error) {
    failure = kind;
    if (error) *error = Clean(message);
    return false;
  }

  // The server's last error answer ("550 No such file or directory."), empty when there was none.
  QString ErrorReply() const {
    // A 4xx or 5xx code followed by a blank or by "-" for the first line of a multi-line answer.
    // The search runs backwards, so the latest refusal wins over an earlier one.
    static const QRegularExpression code(QStringLiteral("^[45]\\d\\d[ -]"));
    for (qsizetype i = replies.size() - 1; i >= 0; --i) {
      const QString line = QString::fromUtf8(replies[i]).trimmed();
      if (code.match(line).hasMatch()) return line;
    }
    return {};
  }

  // A prefix test over every answer line of the request, such as "350" for an accepted RNFR.
  bool SawReply(const char* code) const {
    for (const QByteArray& line : replies)
      if (line.startsWith(code)) return true;
    return false;
  }

  // Sets the failure kind of a failed request and returns its one-line text; refused starts the text
  // when the server said no.
  QString Describe(CURLcode code, const QString& refused) {
    const QString reply = ErrorReply();
    // libcurl's own error text for this request is preferred; the generic text for the code is
    // used only when the buffer stayed empty.
    const QString detail =
        errorBuffer[0] ? QString::fromUtf8(errorBuffer) : QString::fromUtf8(curl_easy_strerror(code));
    QString text;
    switch (code) {
      // This code comes both from OnRead giving up on the local file and from OnProgress asking to
      // stop, so readFailed tells the two apart.
      case CURLE_ABORTED_BY_CALLBACK:
        if (readFailed) {
          failure = TFtpFailure::LocalFile;
          text = QStringLiteral("cannot read %1: %2")
                     .arg(source ? source->fileName() : QString(), source ? source->errorString() : QString());
        } else {
          failure = TFtpFailure::Cancelled;
          text = QStringLiteral("cancelled");
        }
        break;
      case CURLE_READ_ERROR:
        failure = TFtpFailure::LocalFile;
        text = QStringLiteral("cannot read the local file: %1").arg(detail);
        break;
      case CURLE_LOGIN_DENIED:
        failure = TFtpFailure::Login;
        text = QStringLiteral("the server refused the login");
        if (!reply.isEmpty()) text += QStringLiteral(": ") + reply;
        break;
      case CURLE_COULDNT_RESOLVE_HOST:
        failure = TFtpFailure::Connect;
        text = QStringLiteral("unknown FTP server %1").arg(hostLabel);
        break;
      case CURLE_COULDNT_CONNECT:
        failure = TFtpFailure::Connect;
        text = QStringLiteral("could not connect to %1").arg(hostLabel);
        break;
      case CURLE_OPERATION_TIMEDOUT:
      case CURLE_FTP_ACCEPT_TIMEOUT:
        failure = TFtpFailure::Timeout;
        text = QStringLiteral("the server stopped responding");
        break;
      case CURLE_REMOTE_ACCESS_DENIED:
      case CURLE_UPLOAD_FAILED:
      case CURLE_QUOTE_ERROR:
      case CURLE_REMOTE_FILE_NOT_FOUND:
      case CURLE_REMOTE_DISK_FULL:
      case CURLE_FTP_COULDNT_RETR_FILE:
      case CURLE_FTP_PORT_FAILED:
        failure = TFtpFailure::Refused;
        text = refused + QStringLiteral(": ") + (reply.isEmpty() ? detail : reply);
        break;
      case CURLE_SEND_ERROR:
      case CURLE_RECV_ERROR:
      case CURLE_GOT_NOTHING:
      case CURLE_PARTIAL_FILE:
      case CURLE_FTP_ACCEPT_FAILED:
        failure = TFtpFailure::ConnectionLost;
        text = QStringLiteral("connection lost");
        if (!reply.isEmpty()) text += QStringLiteral(": ") + reply;
        break;
      // For codes not listed, a server refusal in the replies means the server said no; without
      // one the connection is taken as broken.
      default:
        if (!reply.isEmpty()) {
          failure = TFtpFailure::Refused;
          text = refused + QStringLiteral(": ") + reply;
        } else {
          failure = TFtpFailure::ConnectionLost;
          text = QStringLiteral("FTP failure: ") + detail;
        }
        break;
    }
    return Clean(text);
  }

  // Describe has already set the failure kind, so Fail only stores it again and hands back the
  // text.
  bool FailWith(CURLcode code, const QString& refused, QString* error) {
    const QString message = Describe(code, refused);
    return Fail(failure, message, error);
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    // libcurl hands every answer line of the server to the header callback.
    static_cast<TPrivate*>(self)->replies.append(QByteArray(data, qsizetype(size * count)));
    // Returning less than the size handed over would make libcurl abort the request.
    return size * count;
  }

  static size_t OnData(char* data, size_t size, size_t count, void* self) {
    auto* d = static_cast<TPrivate*>(self);
    // Bytes of a transfer whose body is not wanted are still reported as consumed, because a
    // shorter count would end the transfer with an error.
    if (d->receiveBody) d->body.append(data, qsizetype(size * count));
    return size * count;
  }

  static size_t OnRead(char* buffer, size_t size, size_t count, void* self) {
    auto* d = static_cast<TPrivate*>(self);
    // A read of 0 bytes at the end of the file tells libcurl that the upload is complete.
    const qint64 read = d->source->read(buffer, qint64(size * count));
    if (read < 0) {
      d->readFailed = true;
      return CURL_READFUNC_ABORT;
    }
    return size_t(read);
  }

  static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t upTotal, curl_off_t upNow) {
    auto* d = static_cast<TPrivate*>(self);
    // Only the upload numbers are passed on, and only while an upload is running.
    if (d->reportProgress && d->progress) d->progress(upNow, upTotal);
    // A nonzero answer makes libcurl abort with CURLE_ABORTED_BY_CALLBACK; requests marked not
    // cancellable ignore the check.
    return d->cancellable && d->cancel && d->cancel() ? 1 : 0;
  }

  CURLcode Perform(const TRequest& request) {
    // A reset keeps the open connection and libcurl's knowledge of its current directory.
    curl_easy_reset(curl);
    // Answers, body and error text of the previous request are cleared, so ErrorReply and SawReply
    // see only this request.
    replies.clear();
    body.clear();
    errorBuffer[0] = '\0';
    receiveBody = request.receiveBody;
    cancellable = request.cancellable;
    reportProgress = request.source != nullptr;
    source = request.source;
    readFailed = false;

    // The reset cleared every option, so each request sets all of them again.
    curl_easy_setopt(curl, CURLOPT_URL, request.url.constData());
    // Only the ftp scheme is accepted, whatever the URL holds.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    // Credentials travel only here, never in the URL, so no URL-bearing error text can show them.
    if (!user.isEmpty()) {
      curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
      curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    // Keeps libcurl from using signals for its timeouts, which would not work well with threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(connectTimeout));
    // A server that vanished without closing the connection ends the call instead of hanging it.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(stallTimeout));
    // The same limit applies to each wait for a command answer.
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(stallTimeout));
    // The control connection idles during long uploads; keep-alives stop routers from dropping it.
    curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
    // "-" makes libcurl open the active-mode data port on the address it picks by default; without
    // it the transfer stays passive.
    if (!passive) curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &TPrivate::OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &TPrivate::OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    // The transfer-info callback is called only when progress is switched on, and cancelling
    // depends on it.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &TPrivate::OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    // For an FTP URL this logs in and changes folder without any transfer; a file URL then also
    // asks for the size.
    if (request.noBody) curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    if (!request.customRequest.isEmpty())
      curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.customRequest.constData());
    // Missing folders of the URL are created with MKD, and the change of folder is tried again if
    // MKD fails.
    if (request.createDirs) curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    // The command lists must live until curl_easy_perform returns, so they are locals of this
    // function rather than of a helper.
    const TSList quote(request.quote);
    const TSList postQuote(request.postQuote);
    if (quote.get()) curl_easy_setopt(curl, CURLOPT_QUOTE, quote.get());
    if (postQuote.get()) curl_easy_setopt(curl, CURLOPT_POSTQUOTE, postQuote.get());
    if (request.source) {
      curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
      curl_easy_setopt(curl, CURLOPT_READFUNCTION, &TPrivate::OnRead);
      curl_easy_setopt(curl, CURLOPT_READDATA, this);
      curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(request.source->size()));
    }
    const CURLcode code = curl_easy_perform(curl);
    // The file belongs to the caller's stack frame, so no pointer to it is kept past the request.
    source = nullptr;
    return code;
  }

  // Best effort: a left-over temporary file only costs space, so failures are ignored.
  void RemoveQuietly(const QByteArray& name) {
    TRequest request;
    request.url = DirUrl();
    request.noBody = true;
    // This runs after a cancelled upload as well, so a cancel check that still answers yes must
    // not stop the clean-up.
    request.cancellable = false;
    request.postQuote = {"DELE " + name};
    Perform(request);
  }
};

// The library is set up before any client can create a handle in Connect.
TFtpClient::TFtpClient() : d_(std::make_unique<TPrivate>()) {
  InitCurlOnce();
}

TFtpClient::~TFtpClient() = default;

void TFtpClient::SetTimeouts(int connectSeconds, int stallSeconds) {
  // Values below 1 become one second, so neither limit can be switched off or made negative.
  d_->connectTimeout = qMax(1, connectSeconds);
  d_->stallTimeout = qMax(1, stallSeconds);
}

void TFtpClient::SetCancelCheck(CancelCheck check) {
  d_->cancel = std::move(check);
}

void TFtpClient::SetProgress(Progress progress) {
  d_->progress = std::move(progress);
}

bool TFtpClient::Connect(const TFtpLogin& login, QString* error) {
  // A second Connect first drops the earlier handle, folder and credentials.
  Close();
  QString problem;
  // The host is checked before a handle exists, so an unusable server name fails without touching
  // the network.
  if (!ParseHost(login.Host, login.Port, &d_->hostPort, &d_->hostLabel, &problem))
    return d_->Fail(TFtpFailure::Connect, problem, error);
  d_->curl = curl_easy_init();
  if (!d_->curl) return d_->Fail(TFtpFailure::Connect, QStringLiteral("cannot start the FTP library"), error);
  d_->user = login.User.toUtf8();
  d_->password = login.Password.toUtf8();
  d_->passwordText = login.Password;
  d_->passive = login.Passive;

  // The login is checked by a request without transfer. FEAT tells whether MLSD exists; servers
  // that keep names in a local code page switch to UTF-8 on OPTS. Both may be refused.
  TPrivate::TRequest request;
  request.url = d_->DirUrl();
  request.noBody = true;
  // A leading "*" tells libcurl to go on when the server refuses that command, so a server without
  // FEAT or OPTS UTF8 still logs in.
  request.quote = {"*FEAT", "*OPTS UTF8 ON"};
  const CURLcode code = d_->Perform(request);
  if (code != CURLE_OK) {
    const QString message = d_->Describe(code, QStringLiteral("the server refused the connection"));
    // The kind and message are taken before Close, so the text that is logged and returned is the
    // one Describe built.
    const TFtpFailure kind = d_->failure;
    Log(QStringLiteral("TFtpClient.Connect"), d_->hostLabel + QStringLiteral(": ") + message);
    Close();
    return d_->Fail(kind, message, error);
  }
  // An "MLST" feature line means the server can send machine-readable MLSD listings.
  for (const QByteArray& line : d_->replies) {
    // Feature lines of the FEAT answer start with a blank.
    if (line.startsWith(' ') && line.trimmed().toUpper().startsWith("MLST")) d_->hasMlsd = true;
  }
  d_->connected = true;
  d_->failure = TFtpFailure::None;
  Log(QStringLiteral("TFtpClient.Connect"),
      d_->hostLabel + (d_->passive ? QStringLiteral(" passive") : QStringLiteral(" active")));
  return true;
}

bool TFtpClient::IsConnected() const {
  return d_->connected;
}

QString TFtpClient::CurrentDirectory() const {
  // An empty path gives "/"; ["a", "b"] gives "/a/b".
  return QLatin1Char('/') + d_->cwd.join(QLatin1Char('/'));
}

bool TFtpClient::ChangeDirectory(const QString& path, bool create, QString* error) {
  QString normal = path;
  normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // A path starting with "/" counts from the login folder; any other path is relative to the
  // current folder.
  QStringList parts = normal.startsWith(QLatin1Char('/')) ? QStringList() : d_->cwd;
  for (const QString& part : normal.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (part == QLatin1String(".")) continue;
    if (part == QLatin1String("..")) {
      // With cwd ["web"], the path "../../x" empties the list at the first ".." and fails at the
      // second.
      if (parts.isEmpty())
        return d_->Fail(TFtpFailure::InvalidName, QStringLiteral("\"%1\" leads above the home folder").arg(path),
                        error);
      parts.removeLast();
      continue;
    }
    // Each part goes into the URL and, through cwd, into later commands, so names with slashes or
    // line breaks are refused here.
    if (!IsValidName(part))
      return d_->Fail(TFtpFailure::InvalidName, QStringLiteral("invalid folder name \"%1\"").arg(part), error);
    parts.append(part);
  }
  // The path is checked before the connection, so a bad name reports InvalidName even while
  // disconnected.
  if (!d_->connected) return d_->Fail(TFtpFailure::NotConnected, QStringLiteral("not connected"), error);

  const QStringList previous = d_->cwd;
  // DirUrl reads cwd, so the new path is set before the request and put back when the server
  // refuses it.
  d_->cwd = parts;
  TPrivate::TRequest request;
  request.url = d_->DirUrl();
  request.noBody = true;
  request.createDirs = create;
  const CURLcode code = d_->Perform(request);
  if (code != CURLE_OK) {
    d_->cwd = previous;
    const QString target = QLatin1Char('/') + parts.join(QLatin1Char('/'));
    return d_->FailWith(code, QStringLiteral("the server refused the folder %1").arg(target), error);
  }
  d_->failure = TFtpFailure::None;
  return true;
}

std::optional<std::vector<TFtpEntry>> TFtpClient::List(QString* error) {
  if (!d_->connected) {
    d_->Fail(TFtpFailure::NotConnected, QStringLiteral("not connected"), error);
    return std::nullopt;
  }
  TPrivate::TRequest request;
  request.url = d_->DirUrl();
  request.receiveBody = true;
  // With MLSD the listing comes in a fixed fact format; without it libcurl sends LIST.
  if (d_->hasMlsd) request.customRequest = "MLSD";
  CURLcode code = d_->Perform(request);
  // Only a permanent refusal (5xx) leads to LIST; a timeout or a lost connection is not retried.
  if (code != CURLE_OK && d_->hasMlsd && d_->ErrorReply().startsWith(QLatin1Char('5'))) {
    // Announced but refused: fall back to LIST for the rest of the session.
    d_->hasMlsd = false;
    request.customRequest.clear();
    code = d_->Perform(request);
  }
  if (code != CURLE_OK) {
    d_->FailWith(code, QStringLiteral("the server refused to list %1").arg(CurrentDirectory()), error);
    return std::nullopt;
  }
  std::vector<TFtpEntry> entries;
  // Lines end in CRLF or LF; blank lines and lines neither parser understands are skipped.
  for (QByteArray line : d_->body.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty()) continue;
    const QString text = QString::fromUtf8(line);
    // After a fallback hasMlsd is already false, so the LIST parser reads the second body.
    const std::optional<TFtpEntry> entry = d_->hasMlsd ? ParseMlsdLine(text) : ParseListLine(text);
    if (entry) entries.push_back(*entry);
  }
  d_->failure = TFtpFailure::None;
  return entries;
}

bool TFtpClient::Delete(const QString& name, QString* error) {
  if (!IsValidName(name))
    return d_->Fail(TFtpFailure::InvalidName, QStringLiteral("invalid file name \"%1\"").arg(name), error);
  if (!d_->connected) return d_->Fail(TFtpFailure::NotConnected, QStringLiteral("not connected"), error);
  TPrivate::TRequest request;
  request.url = d_->DirUrl();
  request.noBody = true;
  // DELE runs as a post-transfer command in the current folder; the name goes into it unescaped,
  // which is why IsValidName must refuse CR and LF.
  request.postQuote = {"DELE " + name.toUtf8()};
  const CURLcode code = d_->Perform(request);
  if (code != CURLE_OK)
    return d_->FailWith(code, QStringLiteral("the server could not delete \"%1\"").arg(name), error);
  d_->failure = TFtpFailure::None;
  return true;
}

bool TFtpClient::Upload(const QString& localFile, const QString& remoteName, qint64* bytesSent, QString* error) {
  if (bytesSent) *bytesSent = 0;
  if (!IsValidName(remoteName))
    return d_->Fail(TFtpFailure::InvalidName, QStringLiteral("invalid file name \"%1\"").arg(remoteName), error);
  if (!d_->connected) return d_->Fail(TFtpFailure::NotConnected, QStringLiteral("not connected"), error);
  QFile file(localFile);
  if (!file.open(QIODevice::ReadOnly))
    return d_->Fail(TFtpFailure::LocalFile, QStringLiteral("cannot read %1: %2").arg(localFile, file.errorString()),
                    error);

  // The file becomes visible under its name only by the rename after a complete transfer.
  const QByteArray temporary =
      ".upload-" + QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0') + ".part";
  const QByteArray name = remoteName.toUtf8();
  TPrivate::TRequest request;
  // Only the temporary name is escaped into the URL; the real name appears only in the rename
  // commands.
  request.url = d_->DirUrl() + d_->Escape(QString::fromLatin1(temporary));
  request.source = &file;
  // A refused rename makes the whole request fail with CURLE_QUOTE_ERROR, even though the file was
  // sent.
  request.postQuote = {"RNFR " + temporary, "RNTO " + name};
  CURLcode code = d_->Perform(request);
  curl_off_t sent = 0;
  // The bytes sent are read before another request can reset the handle's counters.
  curl_easy_getinfo(d_->curl, CURLINFO_SIZE_UPLOAD_T, &sent);

  if (code == CURLE_QUOTE_ERROR && d_->SawReply("350")) {
    // RNFR was accepted and RNTO refused: some servers do not rename onto an existing file.
    TPrivate::TRequest replace;
    replace.url = d_->DirUrl();
    replace.noBody = true;
    replace.cancellable = false;
    // The "*" lets the rename go ahead when the target file does not exist yet.
    replace.postQuote = {"*DELE " + name, "RNFR " + temporary, "RNTO " + name};
    code = d_->Perform(replace);
  }
  if (code == CURLE_OK) {
    if (bytesSent) *bytesSent = sent;
    d_->failure = TFtpFailure::None;
    return true;
  }

  // The replies of the failed request are read here, before RemoveQuietly clears them with its own
  // request.
  const QString message = d_->Describe(code, QStringLiteral("the server refused the file \"%1\"").arg(remoteName));
  const TFtpFailure kind = d_->failure;
  // A server that stopped answering would only stall the clean-up as well.
  if (kind != TFtpFailure::Timeout) d_->RemoveQuietly(temporary);
  Log(QStringLiteral("TFtpClient.Upload"), remoteName + QStringLiteral(": ") + message);
  // On failure the caller still learns how far the transfer came.
  if (bytesSent) *bytesSent = sent;
  return d_->Fail(kind, message, error);
}

qint64 TFtpClient::RemoteSize(const QString& name) {
  // Every failure gives -1, with no error text and no change to LastFailure().
  if (!IsValidName(name) || !d_->connected) return -1;
  TPrivate::TRequest request;
  request.url = d_->DirUrl() + d_->Escape(name);
  request.noBody = true;
  if (d_->Perform(request) != CURLE_OK) return -1;
  curl_off_t size = -1;
  // libcurl reports -1 when the server gave no size.
  curl_easy_getinfo(d_->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
  return size >= 0 ? qint64(size) : -1;
}

void TFtpClient::Close() {
  d_->Drop();
}

TFtpFailure TFtpClient::LastFailure() const {
  return d_->failure;
}

bool TFtpClient::IsValidName(const QString& name) {
  // A static check of one path part: "." and ".." would move the folder, and the listed characters
  // would split a path or a command.
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  for (const QChar c : name) {
    // Line breaks would end the FTP command that carries the name.
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('\r') || c == QLatin1Char('\n') ||
        c == QChar(0))
      return false;
  }
  return true;
}

std::optional<TFtpEntry> TFtpClient::ParseListLine(const QString& line) {
  // Unix style: the size is the last number before the date; one blank separates the name.
  static const QRegularExpression unixLine(
      QStringLiteral("^([-dlcbps])\\S{9,}\\s+(?:.*?\\s+)?(\\d+)\\s+"
                     "(?:jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec)\\s+\\d{1,2}\\s+"
                     "(?:\\d{1,2}:\\d{2}|\\d{4})\\s(.+)$"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression dosLine(
      QStringLiteral("^\\d{2}-\\d{2}-\\d{2,4}\\s+\\d{1,2}:\\d{2}\\s*(?:[AP]M)?\\s+(<DIR>|\\d+)\\s+(.+)$"),
      QRegularExpression::CaseInsensitiveOption);
  // Example: "-rw-r--r-- 1 user group 5120 Mar 3 12:00 photo.jpg" gives a file "photo.jpg" of 5120
  // bytes; "03-02-21 09:15AM <DIR> albums" gives a folder.
  TFtpEntry entry;
  if (const QRegularExpressionMatch m = unixLine.match(line); m.hasMatch()) {
    const QChar type = m.captured(1).at(0);
    entry.Name = m.captured(3);
    entry.IsDirectory = type == QLatin1Char('d');
    // A link is shown as "name -> target"; only the part before the arrow is the name.
    if (type == QLatin1Char('l')) entry.Name = entry.Name.section(QStringLiteral(" -> "), 0, 0);
    // A folder's size column is not taken over, so its Size keeps the TFtpEntry default.
    if (!entry.IsDirectory) entry.Size = m.captured(2).toLongLong();
  } else if (const QRegularExpressionMatch m = dosLine.match(line); m.hasMatch()) {
    entry.Name = m.captured(2);
    entry.IsDirectory = m.captured(1).compare(QLatin1String("<DIR>"), Qt::CaseInsensitive) == 0;
    if (!entry.IsDirectory) entry.Size = m.captured(1).toLongLong();
  } else {
    return std::nullopt;
  }
  if (entry.Name == QLatin1String(".") || entry.Name == QLatin1String("..")) return std::nullopt;
  return entry;
}

std::optional<TFtpEntry> TFtpClient::ParseMlsdLine(const QString& line) {
  // "fact=value;fact=value; name": fact values hold no blank, the name may.
  const qsizetype blank = line.indexOf(QLatin1Char(' '));
  // Example: "type=file;size=2048; photo 1.jpg" has its first blank after the facts, so the name
  // is "photo 1.jpg"; a line without a blank or without a name is skipped.
  if (blank < 0 || blank + 1 >= line.size()) return std::nullopt;
  TFtpEntry entry;
  entry.Name = line.mid(blank + 1);
  for (const QString& fact : line.left(blank).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString key = fact.section(QLatin1Char('='), 0, 0).toLower();
    const QString value = fact.section(QLatin1Char('='), 1);
    if (key == QLatin1String("type")) {
      const QString type = value.toLower();
      // "cdir" and "pdir" describe the listed folder and its parent, not entries in it.
      if (type == QLatin1String("cdir") || type == QLatin1String("pdir")) return std::nullopt;
      entry.IsDirectory = type == QLatin1String("dir");
    } else if (key == QLatin1String("size")) {
      bool ok = false;
      const qint64 size = value.toLongLong(&ok);
      if (ok) entry.Size = size;
    }
  }
  // A size fact sent for a folder is dropped, so folders always report -1.
  if (entry.IsDirectory) entry.Size = -1;
  if (entry.Name == QLatin1String(".") || entry.Name == QLatin1String("..")) return std::nullopt;
  return entry;
}
