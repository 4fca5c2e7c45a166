#pragma once
// How slide shows run: advancing by themselves or not, how long a slide stays, whether slides
// cross-fade and in how many steps. Kept in the application settings and, for an exported
// presentation, in "quillshow4.asf" beside the presenter.

#include "store/text_blob_obj.h"

struct TPresentationValues {
  bool UseTimer = true;
  bool UseEffect = true;
  int ShowTime = 3;  // seconds from loading one slide to loading the next
  int EffectSteps = 10;
  bool operator==(const TPresentationValues&) const = default;
};

class TPresentationState : public TTextBlobObj {
 public:
  TPresentationState();

  void SaveValues() const override;
  void LoadValues() override;

  const TPresentationValues& Values() const { return fValues; }
  void SetValues(const TPresentationValues& values) { fValues = values; }

  // The presenter's settings file: these four lines alone, CR LF, replaced in one step (a file
  // of another program's making is not merged). False (and *error) when it cannot be written.
  bool WritePackageFile(const QString& path, QString* error = nullptr) const;

  static inline const QString kPackageFileName = QStringLiteral("quillshow4.asf");

 private:
  TPresentationValues fValues;
};
