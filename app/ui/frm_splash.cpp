/*
 * Shows a frameless, always-on-top splash window with a painted picture, the version and a website
 * link, and fades it out once StartFadeOut starts the timer. Each timer tick runs Tick, which
 * lowers fAlpha and the window opacity until the window hides. An open modal dialog, or a click
 * outside the link, ends the splash at once. paintEvent draws the link in fWebsiteRect and
 * mousePressEvent hit-tests that same rect.
 */
#include "app/ui/frm_splash.h"

#include "common/shell.h"
#include "common/version.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QScreen>

TfrmSplash::TfrmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmSplash"));
  setFixedSize(kWidth, kHeight);
  // Without a primary screen the window keeps its default position.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - QPoint(kWidth / 2, kHeight / 2));
  fWebsiteRect = QRect(16, kHeight - 30, 200, 18);
  fTimer.setInterval(kTickMs);
  connect(&fTimer, &QTimer::timeout, this, &TfrmSplash::Tick);
}

void TfrmSplash::StartFadeOut() {
  // Resetting alpha and opacity here lets a second call restart a full fade.
  fAlpha = 255;
  setWindowOpacity(1.0);
  fTimer.start();
}

void TfrmSplash::Tick() {
  // A dialog that asks the user something is never covered: the splash makes way at once.
  if (QApplication::activeModalWidget()) fAlpha = 0;
  fAlpha -= kStep;
  // After a modal dialog has set fAlpha to 0 it drops to -10 here, and qMax keeps the opacity at
  // 0.
  setWindowOpacity(qMax(0, fAlpha) / 255.0);
  // From 255 the alpha runs 245, 235, ... 15, 5, so the 25th tick stops the fade. The opacity is
  // set back to 1.0 so that a later show is not faded.
  if (fAlpha <= kStep) {
    fTimer.stop();
    setWindowOpacity(1.0);
    hide();
  }
}

void TfrmSplash::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The program picture: an evening sky over a strip of film.
  QLinearGradient sky(0, 0, 0, kHeight);
  sky.setColorAt(0, QColor(24, 38, 72));
  sky.setColorAt(0.6, QColor(120, 70, 90));
  sky.setColorAt(1, QColor(230, 150, 80));
  p.fillRect(rect(), sky);
  QRadialGradient sun(QPointF(300, 170), 60);
  sun.setColorAt(0, QColor(255, 230, 160, 230));
  sun.setColorAt(1, QColor(255, 230, 160, 0));
  p.setBrush(sun);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(300, 170), 60, 60);
  p.setBrush(QColor(20, 20, 20, 200));
  p.drawRect(0, 120, kWidth, 40);
  p.setBrush(QColor(240, 240, 240, 200));
  for (int x = 6; x < kWidth; x += 22) {
    p.drawRect(x, 124, 10, 6);
    p.drawRect(x, 150, 10, 6);
  }

  QFont title = font();
  title.setPointSize(26);
  title.setBold(true);
  p.setFont(title);
  p.setPen(Qt::white);
  p.drawText(QRect(16, 24, kWidth - 32, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quillora 4"));

  QFont small = font();
  small.setPointSize(9);
  p.setFont(small);
  p.drawText(QRect(0, kHeight - 30, kWidth - 16, 18), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("%1").arg(VersionText(4)));
  QFont link = small;
  link.setUnderline(true);
  p.setFont(link);
  p.drawText(fWebsiteRect, Qt::AlignLeft | Qt::AlignVCenter, kWebsite);
}

void TfrmSplash::mousePressEvent(QMouseEvent* event) {
  if (fWebsiteRect.contains(event->position().toPoint())) {
    vx_utils::OpenDocument(kWebsite);
    return;
  }
  // A click on the picture ends the splash at once.
  fTimer.stop();
  hide();
}
