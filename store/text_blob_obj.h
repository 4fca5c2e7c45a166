#pragma once
// The base of every settings and state object: its values as text lines "Class.name=value", which go to
// a settings file (".asf"), into a text blob of the archive, or to another object. Every key carries the
// class name, so many objects can share one list of lines.

#include <QColor>
#include <QDate>
#include <QString>
#include <QHash>
#include <QStringList>

#include <bitset>
#include <optional>
#include <stdexcept>

// A colour as the settings files hold it: 0x00BBGGRR (blue, green, red from high to low byte). A high
// byte other than 0 marks a special value such as clNone.
using TColor = quint32;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// clNone reads as transparent, clDefault as an invalid colour (the widget's own), other special values as
// their low three bytes.
QColor ColorToQColor(TColor color);
// An invalid colour gives clDefault; the alpha channel is dropped.
TColor ColorFromQColor(const QColor& color);
// "clSilver" for a named colour, else "$" and 8 upper-case hex digits ("$00123456").
QString ColorToText(TColor color);
// The name (letter case ignored), the "$" form or a plain decimal number; nothing when unusable.
std::optional<TColor> ColorFromText(const QString& text);

// A font's style set by ordinal. The text form allows the ordinals 0..7; those above fsStrikeOut carry
// no style but are kept so a value survives a round trip.
enum TFontStyle { fsBold = 0, fsItalic = 1, fsUnderline = 2, fsStrikeOut = 3 };
using TFontStyles = std::bitset<8>;

QString FontStylesToText(TFontStyles styles);         // bold and underline -> "0|2"; empty set -> ""
TFontStyles FontStylesFromText(const QString& text);  // anything but 0..7 between the "|" is ignored

// A settings file that could not be written.
class ESettingsFileError : public std::runtime_error {
 public:
  explicit ESettingsFileError(const QString& message) : std::runtime_error(message.toStdString()), fMessage(message) {}
  QString Message() const { return fMessage; }

 private:
  QString fMessage;
};

class TTextBlobObj {
 public:
  // className is the key prefix of every value; it is passed in because the constructor and
  // destructor log under it, where a virtual call would not reach the subclass.
  explicit TTextBlobObj(const QString& className);
  virtual ~TTextBlobObj();
  TTextBlobObj(const TTextBlobObj&) = delete;
  TTextBlobObj& operator=(const TTextBlobObj&) = delete;

  virtual QString ClassName() const { return fClassName; }

  // Empties the working list; a subclass calls this first and then writes its keys.
  virtual void SaveValues() const;
  // Reads the subclass's keys from the working list.
  virtual void LoadValues() {}
  // Copies every value of another object of the same class through the text form. An object of
  // another class leaves this one as it is: none of its keys would match.
  virtual void Assign(const TTextBlobObj& other);

  // Appends lines to the working list and loads; empty the list first for a clean read.
  void LoadFromStrings(const QStringList& lines);
  // Appends this object's lines to lines.
  void SaveToStrings(QStringList& lines) const;
  // An absent file loads every default. A file that cannot be read is logged and loads the defaults.
  void LoadFromFile(const QString& path);
  // Replaces the file in one step (CR LF line ends, UTF-8): a failed save leaves the old file as it was.
  // A file this object loaded is written only when its values changed since, under a lock file, and
  // what another program changed in it meanwhile (keys this object left as they were) is kept.
  // Raises ESettingsFileError.
  void SaveToFile(const QString& path) const;
  // The text of a database blob (the archive's SYSTEEM rows and layout columns); TdmMain reads and
  // writes the blob itself.
  void LoadFromBlobText(const QString& text);
  QString SaveToBlobText() const;
  // This object's lines.
  QStringList ValuesText() const;

  void ClearWorkingList() const { fList.clear(); }

  // A text cut into lines at CR LF, CR or LF; a final line break gives no empty last line.
  static QStringList SplitLines(const QString& text);
  // "0" is false, any other integer true, also the words True and False; nothing for other text.
  static std::optional<bool> BoolFromText(const QString& text);
  // The decimal separator is "."; "," is accepted as well, since files written by the previous
  // version used the user's separator and this platform has no single system-wide one.
  static std::optional<double> FloatFromText(const QString& text);
  static QString FloatToText(double value);
  static QString SingleToText(float value);
  // Dates are written "dd-MM-yyyy" whatever the user's locale; reading accepts ISO dates too.
  static std::optional<QDate> DateFromText(const QString& text);
  static QString DateToText(const QDate& date);

 protected:
  // Readers: the value of name from the working list (letter case ignored, first line wins), or the
  // default when the key is missing or its value empty. An unusable number, date or colour also reads
  // as the default, and is logged.
  QString ReadString(const QString& name, const QString& defaultValue) const;
  int ReadInteger(const QString& name, int defaultValue) const;
  bool ReadBool(const QString& name, bool defaultValue) const;  // unusable text reads false
  double ReadFloat(const QString& name, double defaultValue) const;
  float ReadSingle(const QString& name, float defaultValue) const;
  QDate ReadDate(const QString& name, const QDate& defaultValue) const;
  TColor ReadColor(const QString& name, TColor defaultValue) const;
  TFontStyles ReadFontStyles(const QString& name, TFontStyles defaultValue = {}) const;
  // The count of a list ("aantal"), never below 0 nor above the number of lines: a damaged count cannot
  // send a load through millions of absent items.
  int ReadCount(const QString& name) const;
  // The raw (trimmed) value, or nothing when the key is missing.
  // LoadValues over an index of the working list.
  void LoadIndexed();
  std::optional<QString> FindValue(const QString& name) const;

  // Writers: each appends "Class.name=value" to the working list.
  void WriteString(const QString& name, const QString& value) const;
  void WriteInteger(const QString& name, int value) const;
  void WriteBool(const QString& name, bool value) const;
  void WriteFloat(const QString& name, double value) const;
  void WriteSingle(const QString& name, float value) const;
  void WriteDate(const QString& name, const QDate& value) const;
  void WriteColor(const QString& name, TColor value) const;
  void WriteFontStyles(const QString& name, TFontStyles value) const;

  QStringList& WorkingList() const { return fList; }

 private:
  void LogBadValue(const QString& name, const QString& text) const;

  QString fClassName;
  // Saving only fills this list; the values themselves do not change.
  mutable QStringList fList;
  // The file as this object last read or wrote it (fFileRaw), and the lines it would have written then
  // (fFileBase); unknown (empty path) when the file was absent: then a save writes everything.
  mutable QString fFileBasePath;
  mutable QStringList fFileRaw;
  mutable QStringList fFileBase;
  // FindValue's index of fList while LoadValues reads it: lower-case key to its first line.
  mutable QHash<QString, QString> fIndex;
  mutable bool fIndexed = false;
};
