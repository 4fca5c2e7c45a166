/*
 * Plays the held slides in a modal player whose parent is the calling widget's top-level window.
 */
#include "presentation/ui/dm_present.h"

#include <QWidget>

void TdmPresent::Run(QWidget* from) {
  if (fSlides.isEmpty()) return;
  TfrmPresentatie player(fSlides, fOptions, from ? from->window() : nullptr);
  player.Run(from ? from->screen() : nullptr);
}
