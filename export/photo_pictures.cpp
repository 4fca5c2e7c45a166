/*
 * Builds the save options for a photo's large picture and its thumbnails, and writes those
 * pictures on a private thread pool. Add starts one job per source that hands all targets to one
 * SaveImages call and then runs the batch file on the chosen targets. Wait collects each job's
 * message in queue order and empties the list, so the queue can be filled again. The destructor
 * blocks on the pool, so no job outlives the queue.
 */
#include "export/photo_pictures.h"

#include "catalogue/foto.h"
#include "common/vx_utils.h"
#include "imaging/watermark.h"
#include "store/application_settings.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {

// A batch file still running after this long is stopped: one hanging script cannot hold the run.
constexpr int kBatchTimeLimitMs = 5 * 60 * 1000;

}  // namespace

// Reads the global settings on each call, so a font or alignment saved since the last call is
// used.
TImageTextStyle ApplicationImageTextStyle() {
  TApplicationSettings& app = AppSettings();
  TImageTextStyle style;
  style.Font = SettingsFont(app.Text(TTextSetting::ImgTextFontName), app.Integer(TIntSetting::ImgTextFontHeight),
                            app.ImgTextFontStyles());
  style.Color = ColorToQColor(app.Color(TColorSetting::ImgTextFontColor));
  style.Alignment = app.Integer(TIntSetting::ImgTextFontAlign);
  return style;
}

TSaveImageOptions LargePictureOptions(const TWebLayoutDetails& details, const TExportValues& settings,
                                      const TExportImageStyle& style, TFoto& photo, const TPlaceholderValues& values) {
  TSaveImageOptions o;
  o.Size = details.Values.FSize;
  o.Quality = details.Values.FCompression;
  o.KeepExif = true;
  // Filled per photo with its placeholders; stays empty when the run has no image text.
  o.ImageText = settings.UseImageText ? TdmTemplate::Fill(settings.ImageText, values) : QString();
  o.TextStyle = style.Text;
  o.WatermarkText = settings.UseWatermarkText;
  // Filled whatever UseWatermarkText says; the flag travels beside it in WatermarkText.
  o.WatermarkTextValue = TdmTemplate::Fill(AppSettings().WatermarkSettings().Values().TextWatermark, values);
  o.WatermarkImage = settings.UseWatermarkImage;
  o.Watermarks = style.Watermarks;
  o.Description = photo.Description();
  o.Keywords = photo.KeywordTexts();
  o.Creator = photo.Photographer();
  return o;
}

TSaveImageOptions ThumbnailOptions(const TWebLayoutDetails& part) {
  TSaveImageOptions o;
  o.Size = part.Values.FSize;
  o.Quality = part.Values.FCompression;
  o.KeepExif = false;
  return o;
}

struct TPictureQueue::TJob {
  QString Source;
  QFuture<QString> Result;  // empty when written, else why not
};

TPictureQueue::TPictureQueue() = default;

TPictureQueue::~TPictureQueue() {
  fPool.waitForDone();
}

void TPictureQueue::Add(const QString& source, std::vector<TSaveImageTarget> targets, const TPictureBatch& batch) {
  if (targets.empty()) return;
  auto job = std::make_unique<TJob>();
  job->Source = source;
  // The lambda keeps its own source, moved targets and batch, so nothing refers to the caller's
  // objects after Add returns.
  job->Result = QtConcurrent::run(&fPool, [source, targets = std::move(targets), batch]() {
    QString why;
    // An empty reason is replaced because Wait treats an empty string as success. The batch file
    // runs only after every target was written.
    if (!SaveImages(source, targets, &why)) return why.isEmpty() ? QStringLiteral("not written") : why;
    // An argument list with a time limit: no shell reads the name, no script holds the run.
    if (!batch.File.isEmpty())
      for (const TSaveImageTarget& t : targets)
        if (t.Path == batch.Large || batch.Thumbnails) vx_utils::RunAndWait(batch.File, {t.Path}, kBatchTimeLimitMs);
    return QString();
  });
  fJobs.push_back(std::move(job));
}

std::vector<TWebImageError> TPictureQueue::Wait() {
  std::vector<TWebImageError> failed;
  for (auto& job : fJobs) {
    // result() blocks until this job is done; jobs may finish in any order, but failures are
    // reported in queue order.
    const QString why = job->Result.result();
    if (!why.isEmpty()) failed.push_back({job->Source, why});
  }
  // Cleared so the next Wait does not report these jobs again.
  fJobs.clear();
  return failed;
}
