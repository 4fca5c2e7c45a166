#pragma once
// "Startup options": what to do first (create or open an archive, view an album, series or batch,
// import, reopen the previous session's windows) and the start-up preferences.

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QSpinBox;
class QVBoxLayout;
class TApplicationSettings;

class TfrmQuickStart : public QDialog {
  Q_OBJECT
 public:
  enum TAction { qsNewArchive, qsOpenArchive, qsViewAlbum, qsViewSeries, qsViewBatch, qsImport, qsPreviousWindows };
  static QString ActionCaption(TAction action);
  // The command name under which the dialog asks for the previous session's windows.
  static inline const QString kPreviousWindows = QStringLiteral("acPreviousWindows");
  // The entry selected when the dialog opens: the stored one where it fits the state, else with an
  // archive open "View a batch", without one "Open an Archive database" (or "Create ..." when no
  // archive is registered).
  static TAction Preselect(TAction stored, const QList<TAction>& offered, bool connected);

  // connected tells whether an archive is open; runCommand runs a main-window command by name.
  TfrmQuickStart(TApplicationSettings& settings, std::function<bool()> connected,
                 std::function<void(const QString& command)> runCommand, QWidget* parent = nullptr);

  void SetFirstStart(bool firstStart) { fFirstStart = firstStart; }
  bool FirstStart() const { return fFirstStart; }

  // The entries offered now, in order.
  QList<TAction> Actions() const { return fActions; }
  TAction SelectedAction() const;
  void SelectAction(TAction action);
  QCheckBox* DoNotShow() const { return fDoNotShow; }
  QCheckBox* UseTabbed() const { return fUseTabbed; }
  QCheckBox* ShowPrevious() const { return fShowPrevious; }
  QSpinBox* MaxPrevious() const { return fMaxPrevious; }

  // Fills the entries as they are available: creating always, opening with a registered archive,
  // the rest with an open archive.
  void Rebuild();

 public slots:
  // Stores the choices, saves the settings, then carries the chosen action out.
  void accept() override;
  // Closing without OK still keeps "Do not show this dialog again".
  void reject() override;

 private:
  TApplicationSettings& fSettings;
  std::function<bool()> fConnected;
  std::function<void(const QString&)> fRunCommand;
  bool fFirstStart = false;
  QList<TAction> fActions;
  QButtonGroup* fGroup = nullptr;
  QVBoxLayout* fActionLayout = nullptr;
  QCheckBox* fDoNotShow = nullptr;
  QCheckBox* fUseTabbed = nullptr;
  QCheckBox* fShowPrevious = nullptr;
  QSpinBox* fMaxPrevious = nullptr;
};
