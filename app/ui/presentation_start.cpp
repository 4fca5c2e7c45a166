/*
 * Builds a slide show from photo ids and starts it, and edits and saves the show's settings.
 * StartPresentation loads each photo, finds its picture and, for a movie, its movie file. It then
 * gives the player the stored show settings and callbacks that act on the current album.
 * EditPresentationSettings edits the same four values that ShowSettings copies out of the stored
 * state.
 */
#include "app/ui/presentation_start.h"

#include "catalogue/catalogue.h"
#include "catalogue/dm_album.h"
#include "catalogue/foto.h"
#include "common/file_locator.h"
#include "common/log.h"
#include "imaging/graphics_format_collection.h"
#include "presentation/ui/dm_present.h"
#include "presentation/ui/frm_presentation_settings.h"
#include "store/application_settings.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

TShowSettings ShowSettings(const TPresentationValues& v) {
  return {v.UseTimer, v.UseEffect, v.ShowTime, v.EffectSteps};
}

}  // namespace

void StartPresentation(QWidget* from, TCatalogue& catalogue, const QList<int>& fotoIds) {
  TdmPresent present;
  // Looks on every volume without asking: a photo whose file is nowhere is skipped by the show.
  TFileLocator quiet;
  for (const int fotoId : fotoIds) {
    auto photo = TPersObj::CreateLoaded<TFoto>(fotoId);
    // Ids that fail to load, or that load as another photo, get no slide.
    if (!photo || photo->Id() != fotoId) continue;
    QString label = photo->DiskLabel();
    QString picture = quiet.Locate(photo->DefaultFileName(), label);
    // When no volume has the file, the stored default file name is kept as the slide's picture.
    if (picture.isEmpty()) picture = photo->DefaultFileName();
    QString movie;
    if (TGraphicsFormatCollection::Instance().IsMovie(photo->FileName())) {
      QString movieLabel = photo->DiskLabel();
      movie = quiet.Locate(photo->FileName(), movieLabel);
    }
    present.AddSlide(picture, fotoId, movie);
  }
  Log(QStringLiteral("TdmPresent.Run"), QStringLiteral("%1 slides").arg(present.Slides().size()));
  TPlayerOptions& options = present.Options();
  options.Settings = ShowSettings(AppSettings().PresentationState().Values());
  // Each callback reads the current album only when it runs, so it follows whatever album is
  // current at that moment.
  options.Album.HasAlbum = [] { return AppSettings().CurrentAlbum() > 0; };
  options.Album.Add = [&catalogue](int fotoId) {
    catalogue.Album().AddToAlbum({fotoId}, AppSettings().CurrentAlbum());
  };
  options.Album.Remove = [&catalogue](int fotoId) {
    catalogue.Album().RemoveFromAlbum({fotoId}, AppSettings().CurrentAlbum());
  };
  options.Album.Play = [](const QString& movie) { QDesktopServices::openUrl(QUrl::fromLocalFile(movie)); };
  present.Run(from);
}

void EditPresentationSettings(QWidget* parent) {
  TPresentationState& state = AppSettings().PresentationState();
  TShowSettings s = ShowSettings(state.Values());
  if (!TfrmPresentationSettings::Execute(parent, s)) return;
  state.SetValues({s.UseTimer, s.UseEffect, s.ShowTime, s.EffectSteps});
  AppSettings().Save();
}
