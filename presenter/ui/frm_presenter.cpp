/*
 * Builds the presenter window: a title, a Select files button, a settings panel, a status label,
 * and Play and Close buttons. SetSlides stores the slide list and keeps the status text and Play's
 * enabled state in step with it, and SelectFiles replaces that list from a file dialog. Play
 * copies the panel's current settings into player options and hides the window. It then runs a
 * TfrmPresentatie on this window's screen until the show ends and reports whether any slide was
 * shown.
 */
#include "presenter/ui/frm_presenter.h"

#include "common/log.h"
#include "presentation/ui/frm_presentatie.h"
#include "presentation/ui/show_settings_panel.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfrmPresenter::TfrmPresenter(const TSlideList& slides, const TShowSettings& settings, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("frmPresenter"));
  setWindowTitle(QStringLiteral("Quillora Presenter"));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("Quillora Presenter"), this);
  QFont font = title->font();
  font.setPointSize(font.pointSize() + 4);
  font.setBold(true);
  title->setFont(font);
  layout->addWidget(title);
  auto* select = new QPushButton(QStringLiteral("Select files"), this);
  select->setObjectName(QStringLiteral("btnSelectFiles"));
  connect(select, &QPushButton::clicked, this, &TfrmPresenter::SelectFiles);
  layout->addWidget(select);
  fPanel = new TShowSettingsPanel(this);
  fPanel->SetSettings(settings);
  layout->addWidget(fPanel);
  fStatus = new QLabel(this);
  fStatus->setObjectName(QStringLiteral("lblStatus"));
  layout->addWidget(fStatus);
  auto* buttons = new QHBoxLayout;
  fPlay = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), QStringLiteral("Play"), this);
  fPlay->setObjectName(QStringLiteral("btnPlay"));
  connect(fPlay, &QPushButton::clicked, this, &TfrmPresenter::Play);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("btnClose"));
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  buttons->addWidget(fPlay);
  buttons->addStretch();
  buttons->addWidget(close);
  layout->addLayout(buttons);
  SetSlides(slides);
}

void TfrmPresenter::SetSlides(const TSlideList& slides) {
  fSlides = slides;
  fStatus->setText(QStringLiteral("%1 pictures").arg(fSlides.size()));
  // With an empty list Play stays disabled, so the button cannot start an empty show.
  fPlay->setEnabled(!fSlides.isEmpty());
}

void TfrmPresenter::SelectFiles() {
  const QStringList files =
      QFileDialog::getOpenFileNames(this, QStringLiteral("Select files"), QString(), kSelectFilesFilter);
  if (!files.isEmpty()) SetSlides(SlidesOfFiles(files));
}

bool TfrmPresenter::Play() {
  if (fSlides.isEmpty()) return false;
  TPlayerOptions options;
  options.Settings = fPanel->Settings();
  options.Presenter = true;
  // The player resolves paths through fLocator, a member of this window that outlives the player
  // built below.
  options.Locate = [this](const QString& path) { return fLocator.Locate(path); };
  TfrmPresentatie player(fSlides, options);
  if (PlayerCreated) PlayerCreated(player);
  bool anyShown = false;
  // anyShown is a local captured by reference. The player is the sender and is destroyed when this
  // method returns, so the connection ends with it.
  connect(&player, &TfrmPresentatie::SlideDone, this, [&anyShown](int, bool shown) { anyShown = anyShown || shown; });
  // The screen is read while the window is still shown and is passed to the player, so the show
  // runs on the window's screen.
  QScreen* screen = this->screen();
  hide();
  player.Run(screen);
  Log(QStringLiteral("TfrmPresenter.Play"), QStringLiteral("the show ended"));
  if (!anyShown) fStatus->setText(QStringLiteral("None of the pictures could be shown."));
  return anyShown;
}
