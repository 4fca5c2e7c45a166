#pragma once
// The erase window ("Erasing disc ..."): a quick erase of the disc in a writer (or of an ISO image
// file) through xorriso, its progress in a bar, and at the end "Erase complete" or "An error occurred
// while erasing the disc" with "Close" enabled. The export and backup wizards open it from their disc
// page after the user confirmed kQuestion.
//
//   if (TfrmEraseProgress::ConfirmAndErase(this, writer)) read the writer again

#include "common/dm_burner.h"

#include <QDialog>
#include <QTimer>

#include <atomic>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

class TfrmEraseProgress : public QDialog {
  Q_OBJECT
 public:
  static inline const QString kQuestion =
      QStringLiteral("The contents of the inserted media will be permanently erased. \r\nAre you sure?");
  static inline const QString kComplete = QStringLiteral("Erase complete");
  static inline const QString kFailed = QStringLiteral("An error occurred while erasing the disc");

  // device: a drive ("/dev/sr0") or an ISO image file.
  explicit TfrmEraseProgress(const QString& device, QWidget* parent = nullptr);
  ~TfrmEraseProgress() override;  // waits for an erase under way

  // The xorriso program (tests).
  void SetProgram(const QString& program) { fBurner.SetProgram(program); }
  // Starts the erase; showing the window starts it too. Once only.
  void Start();

  bool Running() const { return fWorker != nullptr; }
  bool Finished() const { return fFinished; }
  bool Succeeded() const { return fSucceeded; }
  // xorriso's reason when it failed.
  QString Error() const { return fError; }

  QProgressBar* Bar() const { return fBar; }
  QLabel* Status() const { return fStatus; }
  QPushButton* CloseButton() const { return fClose; }

  // Asks kQuestion (Yes, No); on Yes erases in this window, shown modal. True when the disc was erased.
  static bool ConfirmAndErase(QWidget* parent, const QString& device);

  // Closing is refused while the erase runs: a disc left half erased is of no use.
  void reject() override;

 signals:
  void EraseFinished(bool succeeded);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Poll();
  void Finish();

  QString fDevice;
  TdmBurner fBurner;
  std::unique_ptr<QThread> fWorker;
  std::atomic<int> fPercent{0};
  QTimer fPollTimer;
  bool fStarted = false;
  bool fFinished = false;
  bool fSucceeded = false;
  QString fError;

  QLabel* fStatus = nullptr;
  QProgressBar* fBar = nullptr;
  QPushButton* fClose = nullptr;
};
