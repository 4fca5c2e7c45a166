#pragma once
// The photo viewer's properties of the shown photo: series, location, photographer, quality,
// description, keywords and copies on one tab, its EXIF values on another. The panel edits the
// widgets only; the viewer owns the photo, saves it and runs the copy commands, which the panel's
// buttons ask for by signal.

#include <QList>
#include <QStringList>
#include <QTabWidget>

#include <functional>
#include <utility>

class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class TCatalogue;
class TCopy;
class TFoto;

class TPhotoPropertiesPanel : public QTabWidget {
  Q_OBJECT
 public:
  // A button under the copies: its caption and what it runs.
  using TCopyCommand = std::pair<QString, std::function<void()>>;

  // copyCommands: the buttons under the copies, three to a row.
  TPhotoPropertiesPanel(TCatalogue& catalogue, const QList<TCopyCommand>& copyCommands, QWidget* parent = nullptr);

  // Shows photo (nullptr: nothing) and its EXIF values; the panel is unchanged afterwards.
  void Show(TFoto* photo);
  // The copies of the photo shown, the current one kept where it still is.
  void FillCopies();
  // Writes the edited values into photo (the photo shown): description, location, photographer,
  // series, quality and the keywords listed.
  void Store(TFoto& photo) const;

  // Changed by the user since Show (or since SetChanged(false)).
  bool Changed() const { return fChanged; }
  void SetChanged(bool changed);

  QStringList KeywordList() const;
  // Lists the keywords of text (split at ";", "+" and ",") that are not listed yet; true when any
  // was added. The text is kept in the keyword box's history.
  bool AddKeywordText(const QString& text);
  void RemoveKeyword(const QString& keyword);
  // The keyword texts in text (split at ";", "+" and ","), trimmed, blanks and repeats left out.
  static QStringList SplitKeywords(const QString& text);

  QStringList CopyFiles() const;
  // The copy of the current row of the list; nullptr when none.
  TCopy* CurrentCopy() const;
  void SelectCopy(int index);
  int CopyCount() const;

 signals:
  void SaveRequested();
  void CancelRequested();
  // A double-click on a copy: show it.
  void CopyActivated(TCopy* copy);
  // The Delete button beside the keywords.
  void KeywordDeleteRequested(const QString& keyword);

 private:
  void MarkChanged();
  void FillExif();

  TFoto* fPhoto = nullptr;
  QComboBox* fSeries;
  QComboBox* fLocation;
  QComboBox* fPhotographer;
  QComboBox* fQuality;
  QPlainTextEdit* fDescription;
  QListWidget* fKeywords;
  QComboBox* fKeywordBox;
  QListWidget* fCopies;
  QPushButton* fSave;
  QPushButton* fCancel;
  QTreeWidget* fExif;
  bool fChanged = false;
  bool fFilling = false;
};
