#pragma once
// The slide-show player: a borderless full-screen window that shows slides one after the other by a
// timer or by hand, forwards or backwards, cross-fading two picture layers. Pictures are decoded at
// the window's size on the thread pool, and the slide that comes next is prepared while the current
// one shows. Everything else runs on the window's thread through its event loop: the fade is an
// animation, and a command given while a slide loads or fades waits until that step is over.

#include "presentation/fade_schedule.h"
#include "presentation/show_settings.h"
#include "presentation/slide.h"
#include "presentation/slide_sequencer.h"

#include <QDialog>
#include <QFuture>
#include <QFutureWatcher>
#include <QHash>
#include <QImage>
#include <QTimer>
#include <QVariantAnimation>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QScreen;
class QWidget;

// What the main program adds to its player; the presenter leaves it empty.
struct TPlayerAlbum {
  std::function<bool()> HasAlbum;            // an album is current
  std::function<void(int fotoId)> Add;       // "Add to Album" (Insert)
  std::function<void(int fotoId)> Remove;    // "Remove from Album" (Delete)
  std::function<void(const QString&)> Play;  // "Play movie": a slide's movie to the desktop's player
  bool Offered() const { return bool(Add); }
};

struct TPlayerOptions {
  TShowSettings Settings;
  bool Presenter = false;  // the presenter's look: caption with extension, window on top
  // Where a slide's file is now (the program's file locator); empty: where it was listed.
  std::function<QString(const QString& path)> Locate;
  TSlideSequencer::TClock Clock;  // empty: a monotonic clock
  TPlayerAlbum Album;
};

class TfrmPresentatie : public QDialog {
  Q_OBJECT
 public:
  enum class TCommand { Next, Previous, Show, ShowReverse, Pause, Stop, AddToAlbum, RemoveFromAlbum, PlayMovie };

  TfrmPresentatie(const TSlideList& slides, TPlayerOptions options, QWidget* parent = nullptr);
  ~TfrmPresentatie() override;

  // Full screen on screen (the primary one when null), the first slide preloaded and the show
  // running; Run also waits until the window closes.
  void Start(QScreen* screen);
  int Run(QScreen* screen);

  // A command as its button or key gives it. While a slide loads or fades it waits for that step.
  void Command(TCommand command);
  // What the timer does when it fires.
  void Tick();

  // --- for the programs and tests ---------------------------------------------------------------
  const TSlideSequencer& Sequencer() const { return fSequencer; }
  bool Busy() const { return fLoading >= 0 || fFade.state() == QAbstractAnimation::Running; }
  std::optional<int> TimerInterval() const;
  int FadeCounter() const { return fFadeCounter; }
  TLayerOpacity Opacity() const { return fOpacity; }
  QString Caption() const;
  // The picture now in front: the new slide's layer once a fade is over.
  QImage ShownPicture() const;
  QAction* Action(const QString& caption) const { return fActions.value(caption); }
  QWidget* ToolBar() const { return fToolBar; }

 signals:
  // A slide was shown (shown true) or skipped; the window has painted it when shown.
  void SlideDone(int index, bool shown);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  struct TDecoded {
    QImage Picture;
    QString Error;
  };
  struct TPrepared {
    int Index = -1;
    QString Path;
    QFuture<TDecoded> Future;
  };

  void BuildToolBar();
  QAction* AddCommand(const QString& caption, TCommand command, const QKeySequence& key = {});
  void RunCommand(TCommand command);
  void ShowSlide(int i);
  void Loaded(int i);
  void Skip(int i, const QString& why);
  void Place(const QImage& picture);
  void FadeStep(int k);
  void FadeDone();
  void SlideFinished();
  void ArmTimer();
  void Prepare(int i);
  QFuture<TDecoded> Decode(int i, const QString& path);
  QString LocateSlide(int i) const;
  void UpdateCommands();
  QSize PictureArea() const { return size(); }

  TSlideList fSlides;
  TPlayerOptions fOptions;
  TSlideSequencer fSequencer;
  QTimer fTimer;
  QVariantAnimation fFade;
  TFadePlan fPlan;
  int fFadeCounter = 0;
  QFutureWatcher<TDecoded> fWatcher;
  TPrepared fPrepared;
  int fLoading = -1;  // the slide whose picture is being decoded
  int fShowing = -1;  // the slide placed on the screen, its fade not over yet
  QList<TCommand> fPending;

  // The picture control (the new slide at once) and the two layers above it.
  QImage fBase, fTop, fBottom;
  TLayerOpacity fOpacity;
  QLabel* fCaption = nullptr;
  QWidget* fToolBar = nullptr;
  QHash<QString, QAction*> fActions;
};
