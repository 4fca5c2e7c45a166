#pragma once
// The "New archive wizard": creates an empty archive from the template, or
// adds an existing archive file (local or on a database server) to the
// registry; either way the archive becomes current and is opened.
// Answers Accepted once an archive was created or added (the Cancel button has
// become "Close" then).

#include <QWizard>

#include <functional>

class QLabel;
class QLineEdit;
class QRadioButton;
class TArchiveList;
class TErrorMark;
class TdmMain;

class TfrmNewArchiveWizard : public QWizard {
  Q_OBJECT
 public:
  enum TPage { PageOptions, PageName, PageExisting, PageFinish };

  // Over the registry of the application settings and the template in the program folder.
  TfrmNewArchiveWizard(QWidget* parent, TdmMain& dm);
  // An empty template path means "new.adb" in the program folder.
  TfrmNewArchiveWizard(QWidget* parent, TdmMain& dm, TArchiveList& archives, const QString& templatePath = {});

  // Message boxes go through here; tests collect them.
  void SetMessage(std::function<void(const QString&)> message) { fMessage = std::move(message); }

  // The page's fields.
  void ChooseExisting(bool existing);
  QLineEdit* NameEdit() const { return fName; }
  QLineEdit* FolderEdit() const { return fFolder; }
  QLineEdit* ExistingEdit() const { return fExisting; }
  QLineEdit* ServerEdit() const { return fServer; }
  QRadioButton* RemoteButton() const { return fRemote; }
  QRadioButton* LocalButton() const { return fLocal; }
  QLabel* RemoteNote() const { return fRemoteNote; }
  QLabel* Status() const { return fStatus; }
  TErrorMark* NameMark() const { return fNameMark; }
  TErrorMark* ExistingMark() const { return fExistingMark; }

  // The verdicts behind Next on the name and existing-archive pages.
  bool NameComplete() const;
  bool ExistingComplete() const;
  // Runs the chosen action (the final page's OK); true on success.
  bool Run();
  bool Succeeded() const { return fSucceeded; }

  int nextId() const override;
  bool validateCurrentPage() override;
  void reject() override;

 private:
  void BuildPages();
  void UpdateMarks();
  void SetStatus(const QString& text);
  void ShowMessage(const QString& text);
  bool CreateEmpty();
  bool AddExisting();
  // The path as the server sees it, for a remote archive reached through a network path.
  QString ExistingPath() const;

  TdmMain& fDm;
  TArchiveList& fArchives;
  QString fTemplate;
  std::function<void(const QString&)> fMessage;
  bool fSucceeded = false;

  QRadioButton* fCreate = nullptr;
  QRadioButton* fAdd = nullptr;
  QLineEdit* fName = nullptr;
  QLineEdit* fFolder = nullptr;
  TErrorMark* fNameMark = nullptr;
  QLineEdit* fExisting = nullptr;
  TErrorMark* fExistingMark = nullptr;
  QRadioButton* fLocal = nullptr;
  QRadioButton* fRemote = nullptr;
  QLineEdit* fServer = nullptr;
  QLabel* fRemoteNote = nullptr;
  QLabel* fSummary = nullptr;
  QLabel* fStatus = nullptr;
};
