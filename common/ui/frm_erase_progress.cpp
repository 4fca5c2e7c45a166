/*
 * Runs one quick erase of a drive or image on a worker thread and shows it in a modal dialog.
 * Start creates the worker, which calls the burner's Blank and stores the percent in an atomic,
 * while a timer on the window's thread copies it into the bar every 200 ms. When the thread's
 * finished signal arrives, Finish joins it, shows the outcome and enables Close. While the worker
 * exists, Running is true, and both Esc and closing the window are refused.
 */
#include "common/ui/frm_erase_progress.h"

#include "common/log.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace {

const QString kWhere = QStringLiteral("TfrmEraseProgress");
constexpr int kPollMs = 200;

}  // namespace

TfrmEraseProgress::TfrmEraseProgress(const QString& device, QWidget* parent) : QDialog(parent), fDevice(device) {
  setObjectName(QStringLiteral("TfrmEraseProgress"));
  setWindowTitle(QStringLiteral("Erasing disc ..."));
  fStatus = new QLabel(QStringLiteral("Quick erase of %1").arg(QDir::toNativeSeparators(device)));
  fStatus->setObjectName(QStringLiteral("Status"));
  fStatus->setWordWrap(true);
  fStatus->setMinimumWidth(320);
  fBar = new QProgressBar;
  fBar->setObjectName(QStringLiteral("Progress"));
  fBar->setRange(0, 100);
  fBar->setValue(0);
  fClose = new QPushButton(QStringLiteral("Close"));
  fClose->setObjectName(QStringLiteral("Close"));
  fClose->setEnabled(false);
  connect(fClose, &QPushButton::clicked, this, &TfrmEraseProgress::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(fClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fStatus);
  layout->addWidget(fBar);
  layout->addLayout(buttons);
  fPollTimer.setInterval(kPollMs);
  connect(&fPollTimer, &QTimer::timeout, this, &TfrmEraseProgress::Poll);
}

TfrmEraseProgress::~TfrmEraseProgress() {
  if (fWorker) fWorker->wait();
}

void TfrmEraseProgress::Start() {
  // Guards against a second run: showEvent calls Start each time the window is shown, and a caller
  // may also call it before showing.
  if (fStarted) return;
  fStarted = true;
  Log(kWhere, QStringLiteral("erase ") + fDevice);
  fWorker.reset(QThread::create([this] {
    QString error;
    // Read by the timer on the window's thread; only the worker writes.
    const bool ok = fBurner.Blank(
        fDevice,
        [this](const TBurnStatus& status) {
          fPercent = status.Percent;
          return false;
        },
        &error);
    fSucceeded = ok;
    fError = error;
  }));
  // finished is emitted on the worker thread, so with the window as receiver the connection is
  // queued and Finish runs on the window's thread.
  connect(fWorker.get(), &QThread::finished, this, &TfrmEraseProgress::Finish);
  fWorker->start();
  fPollTimer.start();
}

void TfrmEraseProgress::Poll() {
  // Clamps out-of-range reports: 130 shows as 100, -5 as 0.
  fBar->setValue(qBound(0, fPercent.load(), 100));
}

void TfrmEraseProgress::Finish() {
  fPollTimer.stop();
  // Joins the thread before releasing it; the reset makes Running false, which lets the window
  // close again.
  fWorker->wait();
  fWorker.reset();
  fFinished = true;
  if (fSucceeded) {
    fBar->setValue(100);
    fStatus->setText(kComplete);
    Log(kWhere, kComplete);
  } else {
    fStatus->setText(kFailed + QStringLiteral("\n") + fError);
    Log(kWhere, QStringLiteral("Error: ") + fError);
  }
  fClose->setEnabled(true);
  fClose->setDefault(true);
  fClose->setFocus();
  emit EraseFinished(fSucceeded);
}

void TfrmEraseProgress::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Start();
}

void TfrmEraseProgress::reject() {
  if (Running()) return;
  QDialog::reject();
}

void TfrmEraseProgress::closeEvent(QCloseEvent* event) {
  if (Running()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

bool TfrmEraseProgress::ConfirmAndErase(QWidget* parent, const QString& device) {
  if (QMessageBox::warning(parent, QStringLiteral("Erase"), kQuestion, QMessageBox::Yes | QMessageBox::No,
                           QMessageBox::No) != QMessageBox::Yes)
    return false;
  // exec shows the window, whose showEvent starts the erase, and cannot end while the erase runs
  // because reject and close are refused then.
  TfrmEraseProgress window(device, parent);
  window.exec();
  return window.Succeeded();
}
