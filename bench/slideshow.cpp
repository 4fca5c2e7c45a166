// bench_slideshow FOLDER [ADVANCES]: the player on the real screen, ShowTime 0 and no effect, timed
// from each advance to the slide painted. The player's own clock is read exactly twice per slide,
// when loading starts and once it is on the screen, so those readings are the times. Prints one
// line per slide: "<file> <milliseconds>". The first slide, preloaded at start, is not counted.

#include "presentation/ui/frm_presentatie.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <memory>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc < 2) {
    QTextStream(stderr) << "usage: bench_slideshow FOLDER [ADVANCES]\n";
    return 2;
  }
  const TSlideList slides = CollectSlides(QString::fromLocal8Bit(argv[1]));
  const int advances = argc > 2 ? atoi(argv[2]) : int(slides.size());
  if (slides.isEmpty() || advances < 1) return 2;

  auto timer = std::make_shared<QElapsedTimer>();
  timer->start();
  auto readings = std::make_shared<QList<double>>();
  TPlayerOptions options;
  options.Settings = {true, false, 0, 10};
  options.Clock = [timer, readings] {
    const qint64 ns = timer->nsecsElapsed();
    readings->append(ns / 1e6);
    return ns / 1000000;
  };
  TfrmPresentatie player(slides, options);
  int done = 0;
  QTextStream out(stdout);
  QObject::connect(&player, &TfrmPresentatie::SlideDone, &player, [&](int index, bool shown) {
    const qsizetype n = readings->size();
    if (shown && n >= 2) out << slides[index].Path << ' ' << (readings->at(n - 1) - readings->at(n - 2)) << '\n';
    if (++done >= advances) player.close();
  });
  player.Run(nullptr);
  return 0;
}
