#pragma once
// The "Open archive" dialog: lists the registered archives, lets the user
// pick one (tested by connecting to it), add one through the new archive
// wizard, or take one out of the registry (its file stays).

#include <QDialog>

#include <functional>

class QPushButton;
class QTreeWidget;
class TArchiveList;
struct TArchiveObj;
class TdmMain;

class TfrmOpenArchive : public QDialog {
  Q_OBJECT
 public:
  // Over the registry of the application settings.
  TfrmOpenArchive(QWidget* parent, TdmMain& dm);
  TfrmOpenArchive(QWidget* parent, TdmMain& dm, TArchiveList& archives);

  // The entry the dialog closed with; nullptr before that.
  TArchiveObj* Chosen() const { return fChosen; }

  // Message boxes go through here; tests collect them.
  void SetMessage(std::function<void(const QString&)> message) { fMessage = std::move(message); }
  // "Add" runs this; the default runs the new archive wizard. True when an archive came in.
  void SetRunWizard(std::function<bool()> runWizard) { fRunWizard = std::move(runWizard); }

  // Rebuilds the list from the registry.
  void FillList();
  // Selects the row of an entry (nullptr: none).
  void Select(const TArchiveObj* entry);
  TArchiveObj* Selected() const;

  // The commands. Ok connects to the selected archive: true (and closed) when it answered.
  bool Ok();
  void Delete();
  void Add();

  QTreeWidget* List() const { return fList; }
  QPushButton* OkButton() const { return fOk; }
  QPushButton* DeleteButton() const { return fDelete; }

 private:
  void SelectionChanged();

  TdmMain& fDm;
  TArchiveList& fArchives;
  TArchiveObj* fChosen = nullptr;
  std::function<void(const QString&)> fMessage;
  std::function<bool()> fRunWizard;
  QTreeWidget* fList = nullptr;
  QPushButton* fOk = nullptr;
  QPushButton* fDelete = nullptr;
};
