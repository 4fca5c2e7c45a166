#pragma once
// The splash window shown while the data modules are created: the program picture, the version and
// the maker's website; after start-up it fades out in 25 steps of 100 ms.

#include <QTimer>
#include <QWidget>

class TfrmSplash : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 399;
  static constexpr int kHeight = 249;
  static constexpr int kTickMs = 100;
  static constexpr int kStep = 10;
  static inline const QString kWebsite = QStringLiteral("https://quillora.example");

  explicit TfrmSplash(QWidget* parent = nullptr);

  void StartFadeOut();
  // One timer step: the opacity goes down by 10 (of 255); at 10 or less the timer stops and the
  // window hides.
  void Tick();
  int Alpha() const { return fAlpha; }
  bool Fading() const { return fTimer.isActive(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QTimer fTimer;
  int fAlpha = 255;
  QRect fWebsiteRect;
};
