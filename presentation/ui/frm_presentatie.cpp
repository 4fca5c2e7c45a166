/*
 * Drives the slide-show window. Timer ticks and commands lead to ShowSlide, which starts a decode
 * or takes the prepared one and marks it in fLoading. Loaded then either skips the slide or places
 * it, and Place starts the cross-fade; the end of the fade, or its absence, leads to
 * SlideFinished. SlideFinished reports the slide to TSlideSequencer, arms the timer, prepares the
 * next slide and replays commands queued in fPending while the window was busy. Only Stop bypasses
 * that queue.
 */
#include "presentation/ui/frm_presentatie.h"

#include "common/log.h"
#include "presentation/slide_picture.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <QWindow>
#include <QtConcurrent>

#include <memory>
#include <utility>

namespace {

const QString kWhere = QStringLiteral("TfrmPresentatie");
// One fade step per frame, as fast as a screen repaints.
constexpr int kFadeFrameMs = 16;
// The tool bar shows while the pointer is this close to the top edge.
constexpr int kToolBarZone = 30;

TSlideSequencer::TClock MonotonicClock() {
  auto timer = std::make_shared<QElapsedTimer>();
  timer->start();
  return [timer] { return timer->elapsed(); };
}

// A 400x300 picture in a 1920x1080 area fits as 1440x1080 and is placed from x 240.
QRect Centered(const QSize& picture, const QRect& area) {
  const QSize fitted = FitSize(picture, area.size());
  QRect r(QPoint(0, 0), fitted);
  r.moveCenter(area.center());
  return r;
}

}  // namespace

TfrmPresentatie::TfrmPresentatie(const TSlideList& slides, TPlayerOptions options, QWidget* parent)
    : QDialog(parent),
      fSlides(slides),
      fOptions(std::move(options)),
      fSequencer(int(slides.size()), fOptions.Settings, fOptions.Clock ? fOptions.Clock : MonotonicClock()) {
  setObjectName(QStringLiteral("frmPresentatie"));
  Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
  if (fOptions.Presenter) flags |= Qt::WindowStaysOnTopHint;
  setWindowFlags(flags);
  setWindowTitle(QStringLiteral("Presentation"));
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::black);
  setPalette(palette);
  setMouseTracking(true);

  // Single-shot: each firing shows one slide, and the timer is armed again only once that slide is
  // finished or skipped.
  fTimer.setSingleShot(true);
  connect(&fTimer, &QTimer::timeout, this, &TfrmPresentatie::Tick);
  connect(&fFade, &QVariantAnimation::valueChanged, this, [this](const QVariant& k) { FadeStep(k.toInt()); });
  connect(&fFade, &QVariantAnimation::finished, this, &TfrmPresentatie::FadeDone);
  connect(&fWatcher, &QFutureWatcher<TDecoded>::finished, this, [this] { Loaded(fLoading); });

  fCaption = new QLabel(fOptions.Presenter ? QStringLiteral("Quillora") : QStringLiteral("refreshing ..."), this);
  fCaption->setObjectName(QStringLiteral("lblCaption"));
  QFont font(fOptions.Presenter ? QStringLiteral("Arial Black") : QStringLiteral("Trebuchet MS"));
  font.setPixelSize(fOptions.Presenter ? 16 : 15);
  font.setBold(!fOptions.Presenter);
  fCaption->setFont(font);
  fCaption->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  fCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  fCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
  BuildToolBar();
  UpdateCommands();
}

TfrmPresentatie::~TfrmPresentatie() {
  fTimer.stop();
  fFade.stop();
}

// ---- window ------------------------------------------------------------------------------------

QAction* TfrmPresentatie::AddCommand(const QString& caption, TCommand command, const QKeySequence& key) {
  auto* action = new QAction(caption, this);
  action->setObjectName(caption);
  // Keyed commands are also added to the dialog itself, which stays visible while the tool bar is
  // hidden, so their shortcuts keep working.
  if (!key.isEmpty()) {
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
  }
  connect(action, &QAction::triggered, this, [this, command] { Command(command); });
  // UpdateCommands and Action find actions by these captions, so a caption changed here must
  // change there too.
  fActions.insert(caption, action);
  auto* button = new QToolButton(fToolBar);
  button->setDefaultAction(action);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  fToolBar->layout()->addWidget(button);
  return action;
}

void TfrmPresentatie::BuildToolBar() {
  fToolBar = new QWidget(this);
  fToolBar->setObjectName(QStringLiteral("toolbar"));
  fToolBar->setAutoFillBackground(true);
  QPalette palette = fToolBar->palette();
  palette.setColor(QPalette::Window, QColor(0, 0, 128));  // navy
  palette.setColor(QPalette::ButtonText, Qt::white);
  fToolBar->setPalette(palette);
  auto* layout = new QHBoxLayout(fToolBar);
  layout->setContentsMargins(4, 2, 4, 2);
  AddCommand(QStringLiteral("Show reverse"), TCommand::ShowReverse);
  AddCommand(QStringLiteral("Previous image"), TCommand::Previous);
  AddCommand(QStringLiteral("Next image"), TCommand::Next);
  AddCommand(QStringLiteral("Show"), TCommand::Show);
  AddCommand(QStringLiteral("Pause"), TCommand::Pause);
  AddCommand(QStringLiteral("Stop"), TCommand::Stop);
  if (fOptions.Album.Offered()) {
    AddCommand(QStringLiteral("Add to Album"), TCommand::AddToAlbum, QKeySequence(Qt::Key_Insert));
    AddCommand(QStringLiteral("Remove from Album"), TCommand::RemoveFromAlbum, QKeySequence(Qt::Key_Delete));
    if (fOptions.Album.Play) AddCommand(QStringLiteral("Play movie"), TCommand::PlayMovie);
  }
  fToolBar->adjustSize();
  fToolBar->hide();
}

void TfrmPresentatie::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  fToolBar->adjustSize();
  fToolBar->move((width() - fToolBar->width()) / 2, 0);
  // The caption spans the bottom edge, 8 px taller than its text and 12 px short of the right
  // edge, so the right-aligned text keeps a margin.
  const int h = fCaption->sizeHint().height() + 8;
  fCaption->setGeometry(0, height() - h, width() - 12, h);
}

void TfrmPresentatie::mouseMoveEvent(QMouseEvent* event) {
  fToolBar->setVisible(event->position().y() <= kToolBarZone);
  QDialog::mouseMoveEvent(event);
}

void TfrmPresentatie::mouseDoubleClickEvent(QMouseEvent*) {
  Command(TCommand::Stop);
}

void TfrmPresentatie::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Log(kWhere + QStringLiteral(".KeyDown"), QStringLiteral("Escape: the show ends"));
    Command(TCommand::Stop);
    return;
  }
  QDialog::keyPressEvent(event);
}

void TfrmPresentatie::closeEvent(QCloseEvent* event) {
  // Every way of closing ends here: the stopped sequencer makes Loaded and FadeDone drop a late
  // result, and queued commands are discarded.
  fSequencer.Stop();
  fTimer.stop();
  fFade.stop();
  fPending.clear();
  QDialog::closeEvent(event);
}

void TfrmPresentatie::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Layers are drawn bottom up: fBase fully opaque, then fBottom and fTop at their fade opacities,
  // each passed over when null or at 0.
  painter.fillRect(rect(), Qt::black);
  // Pictures come at the window's size; a window resized since is served by nearest-neighbour.
  auto draw = [&](const QImage& picture, int opacity) {
    if (picture.isNull() || opacity <= 0) return;
    painter.setOpacity(opacity / 255.0);
    painter.drawImage(Centered(picture.size(), rect()), picture);
  };
  draw(fBase, 255);
  draw(fBottom, fOpacity.Bottom);
  draw(fTop, fOpacity.Top);
}

// ---- the show ----------------------------------------------------------------------------------

void TfrmPresentatie::Start(QScreen* screen) {
  if (!screen) screen = QGuiApplication::primaryScreen();
  setWindowModality(Qt::ApplicationModal);
  create();
  if (windowHandle()) windowHandle()->setScreen(screen);
  setGeometry(screen->geometry());
  showFullScreen();
  const TShowSettings& s = fOptions.Settings;
  Log(kWhere + QStringLiteral(".Start"),
      QStringLiteral("%1 slides, timer %2, show time %3 s, %4")
          .arg(fSlides.size())
          .arg(s.UseTimer ? QStringLiteral("on") : QStringLiteral("off"))
          .arg(s.ShowTime)
          .arg(s.Fades() ? QStringLiteral("fading in %1 steps").arg(s.EffectSteps) : QStringLiteral("no effect")));
  // The first slide is on the screen at once; the first tick fades it in over itself.
  if (!fSlides.isEmpty()) {
    const QString path = LocateSlide(0);
    // The first slide is decoded here, on the window's thread, so it is drawn before the event
    // loop runs. It is kept as a ready future so the first tick takes it instead of decoding it
    // again.
    if (QFileInfo(path).isFile()) {
      TDecoded first;
      first.Picture = LoadSlidePicture(path, PictureArea(), &first.Error);
      fBase = first.Picture;
      fPrepared = {0, path, QtFuture::makeReadyFuture(first)};
    }
  }
  fSequencer.Start();
  UpdateCommands();
  ArmTimer();
  update();
}

int TfrmPresentatie::Run(QScreen* screen) {
  Start(screen);
  return exec();
}

void TfrmPresentatie::Tick() {
  // A tick while a slide loads or fades is dropped, not queued; the timer is armed again once that
  // slide is finished.
  if (Busy() || fSequencer.Stopped()) return;
  ShowSlide(fSequencer.Tick());
}

void TfrmPresentatie::Command(TCommand command) {
  if (command == TCommand::Stop) return RunCommand(command);  // ending is safe at any moment
  if (fFade.state() == QAbstractAnimation::Running) {
    // The fade is cut to its end first: the command then meets a finished slide.
    fPending.append(command);
    // stop() does not emit finished, so FadeDone runs once, here, and its SlideFinished replays
    // the queued command.
    fFade.stop();
    FadeDone();
    return;
  }
  // Commands given during a decode wait in fPending; Skip or SlideFinished replays them in order.
  if (fLoading >= 0) {
    fPending.append(command);
    return;
  }
  RunCommand(command);
}

void TfrmPresentatie::RunCommand(TCommand command) {
  // Album commands act on the slide last shown or skipped; before the first one the index is -1
  // and slide is null.
  const int index = fSequencer.Index();
  const TSlide* slide = index >= 0 && index < fSlides.size() ? &fSlides[index] : nullptr;
  switch (command) {
    case TCommand::Next:
      if (const auto i = fSequencer.Next()) ShowSlide(*i);
      break;
    case TCommand::Previous:
      if (const auto i = fSequencer.Previous()) ShowSlide(*i);
      break;
    case TCommand::Show:
      fSequencer.Show();
      ArmTimer();
      break;
    case TCommand::ShowReverse:
      fSequencer.ShowReverse();
      ArmTimer();
      break;
    case TCommand::Pause:
      fSequencer.Pause();
      ArmTimer();
      break;
    case TCommand::Stop:
      fSequencer.Stop();
      fTimer.stop();
      close();
      return;
    case TCommand::AddToAlbum:
      if (slide && slide->FotoId > 0 && fOptions.Album.Add) fOptions.Album.Add(slide->FotoId);
      break;
    case TCommand::RemoveFromAlbum:
      if (slide && slide->FotoId > 0 && fOptions.Album.Remove) fOptions.Album.Remove(slide->FotoId);
      break;
    case TCommand::PlayMovie:
      if (slide && !slide->MovieFile.isEmpty() && fOptions.Album.Play) fOptions.Album.Play(slide->MovieFile);
      break;
  }
  UpdateCommands();
}

QString TfrmPresentatie::LocateSlide(int i) const {
  const QString& path = fSlides[i].Path;
  return fOptions.Locate ? fOptions.Locate(path) : path;
}

QFuture<TfrmPresentatie::TDecoded> TfrmPresentatie::Decode(int, const QString& path) {
  // The area is read here, on the window's thread, and handed by value to the pool task together
  // with the path.
  const QSize area = PictureArea();
  return QtConcurrent::run([path, area] {
    TDecoded decoded;
    decoded.Picture = LoadSlidePicture(path, area, &decoded.Error);
    return decoded;
  });
}

void TfrmPresentatie::Prepare(int i) {
  if (i < 0 || i >= fSlides.size()) return;
  const QString path = LocateSlide(i);
  // A prepared decode is kept only for the same index and the same located path, so a file found
  // elsewhere meanwhile is decoded anew.
  if (fPrepared.Index == i && fPrepared.Path == path) return;
  fPrepared = {};
  if (QFileInfo(path).isFile()) fPrepared = {i, path, Decode(i, path)};
}

void TfrmPresentatie::ShowSlide(int i) {
  // BeginSlide wraps i and starts the slide's time; only an empty show gives -1.
  i = fSequencer.BeginSlide(i);
  fTimer.stop();
  if (i < 0) return;
  const QString path = LocateSlide(i);
  if (!QFileInfo(path).isFile()) return Skip(i, QStringLiteral("the file is not found"));
  fCaption->setText(SlideCaption(path, fOptions.Presenter));
  // The prepared future is taken only when it is for this slide and path; otherwise it is dropped
  // and a fresh decode starts.
  QFuture<TDecoded> future = fPrepared.Index == i && fPrepared.Path == path ? fPrepared.Future : Decode(i, path);
  fPrepared = {};
  fLoading = i;
  fWatcher.setFuture(future);
}

void TfrmPresentatie::Loaded(int i) {
  if (i < 0 || fLoading != i) return;
  const TDecoded decoded = fWatcher.result();
  fLoading = -1;
  if (fSequencer.Stopped()) return;
  if (decoded.Picture.isNull()) return Skip(i, decoded.Error);
  fShowing = i;
  Place(decoded.Picture);
  // When Place needed no animation, SlideFinished runs here. If Place already finished the slide
  // through FadeDone, fShowing is -1 and the call does nothing.
  if (fFade.state() != QAbstractAnimation::Running) SlideFinished();
}

void TfrmPresentatie::Skip(int i, const QString& why) {
  Log(kWhere + QStringLiteral(".ShowSlide"), QStringLiteral("Slide [%1] skipped: %2").arg(fSlides[i].Path, why));
  const bool more = fSequencer.SlideSkipped(i);
  emit SlideDone(i, false);
  if (!more) {
    Log(kWhere + QStringLiteral(".ShowSlide"), QStringLiteral("None of the slides can be shown; the show ends"));
    fCaption->setText(QStringLiteral("None of the slides can be shown"));
    RunCommand(TCommand::Stop);
    return;
  }
  // SlideSkipped left a 1 ms interval, so the next slide in the show's direction follows almost at
  // once, unless a queued command moves first.
  ArmTimer();
  // fPending is emptied before the replay, so a command that has to wait again is queued in a
  // fresh list.
  const QList<TCommand> pending = std::exchange(fPending, {});
  for (TCommand command : pending) Command(command);
}

void TfrmPresentatie::Place(const QImage& picture) {
  fBase = picture;
  if (!fOptions.Settings.Fades()) {
    // Without a fade, the new picture is the top layer at full opacity, so it shows at once.
    fTop = picture;
    fOpacity = {255, 255};
    repaint();
    return;
  }
  // fFadeCounter grows with every fade and goes into FadeSchedule together with the step count.
  fPlan = FadeSchedule(fOptions.Settings.EffectSteps, fFadeCounter++);
  // The new picture either fades in on the top layer from 0, or lies on the bottom layer at 0
  // under the top layer at 255.
  if (fPlan.NewOnTop) {
    fTop = picture;
    fOpacity.Top = 0;
  } else {
    fBottom = picture;
    fOpacity.Top = 255;
    fOpacity.Bottom = 0;
  }
  if (fPlan.Steps.empty()) return FadeDone();
  fFade.setStartValue(0);
  fFade.setEndValue(int(fPlan.Steps.size()) - 1);
  // The animation counts through the step indices, one 16 ms frame each; a plan of 10 steps lasts
  // 160 ms.
  fFade.setDuration(int(fPlan.Steps.size()) * kFadeFrameMs);
  FadeStep(0);
  fFade.start();
}

void TfrmPresentatie::FadeStep(int k) {
  if (k < 0 || k >= int(fPlan.Steps.size())) return;
  fOpacity = fPlan.Steps[size_t(k)];
  update();
}

void TfrmPresentatie::FadeDone() {
  fOpacity = fPlan.End;
  // repaint() paints at once, so the new slide is on the screen before SlideDone is emitted.
  repaint();
  if (!fSequencer.Stopped()) SlideFinished();
}

// The slide is on the screen: its time runs from the start of its loading; the slide after it
// is prepared meanwhile; commands given while it loaded or faded come now.
void TfrmPresentatie::SlideFinished() {
  // Clearing fShowing makes this run once per slide, though both Loaded and FadeDone may call it.
  const int i = std::exchange(fShowing, -1);
  if (i < 0) return;
  fSequencer.SlideShown(i);
  UpdateCommands();
  ArmTimer();
  // The slide after i in the current direction is decoded while i shows; with 5 slides, i at 4
  // going forward prepares 0.
  Prepare(fSequencer.Wrap(i + fSequencer.Direction()));
  Log(kWhere + QStringLiteral(".ShowSlide"), QStringLiteral("Slide [%1]").arg(fSlides[i].Path));
  emit SlideDone(i, true);
  const QList<TCommand> pending = std::exchange(fPending, {});
  for (TCommand command : pending) Command(command);
}

void TfrmPresentatie::ArmTimer() {
  if (const auto interval = fSequencer.Timer())
    fTimer.start(*interval);
  else
    fTimer.stop();
}

std::optional<int> TfrmPresentatie::TimerInterval() const {
  return fTimer.isActive() ? std::optional<int>(fTimer.interval()) : std::nullopt;
}

QString TfrmPresentatie::Caption() const {
  return fCaption->text();
}

QImage TfrmPresentatie::ShownPicture() const {
  // A layer counts only at full opacity; in the middle of a fade the base picture, already the new
  // slide, is returned.
  if (fOpacity.Top == 255 && !fTop.isNull()) return fTop;
  if (fOpacity.Bottom == 255 && !fBottom.isNull()) return fBottom;
  return fBase;
}

void TfrmPresentatie::UpdateCommands() {
  auto enable = [this](const char* caption, bool on) {
    if (QAction* action = fActions.value(QString::fromLatin1(caption))) action->setEnabled(on);
  };
  enable("Show", fSequencer.ShowEnabled());
  enable("Pause", fSequencer.PauseEnabled());
  enable("Show reverse", fSequencer.ReverseEnabled());
  const int index = fSequencer.Index();
  const TSlide* slide = index >= 0 && index < fSlides.size() ? &fSlides[index] : nullptr;
  // Both album commands need a slide from the archive (FotoId above 0) and a HasAlbum callback
  // that returns true.
  const bool inAlbum = slide && slide->FotoId > 0 && fOptions.Album.HasAlbum && fOptions.Album.HasAlbum();
  enable("Add to Album", inAlbum);
  enable("Remove from Album", inAlbum);
  enable("Play movie", slide && !slide->MovieFile.isEmpty());
}
