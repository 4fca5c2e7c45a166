#pragma once
// The four values a slide show runs by, as the player takes them, and the presenter's reading of
// its settings file "quillshow4.asf" (lines "TPresentationState.key=value"). The main program keeps
// the same values in its own settings and writes that file for an exported presentation; this
// reader lives here so the presenter needs nothing of the archive.

#include <QString>
#include <QStringList>

struct TShowSettings {
  bool UseTimer = true;   // slides advance by themselves
  bool UseEffect = true;  // a new slide cross-fades over the old one
  int ShowTime = 3;       // seconds from loading one slide to loading the next
  int EffectSteps = 10;   // blending steps of the cross-fade

  // A cross-fade needs at least one step: 0 steps with the effect on shows no effect.
  bool Fades() const { return UseEffect && EffectSteps > 0; }
  bool operator==(const TShowSettings&) const = default;
};

inline const QString kShowSettingsFileName = QStringLiteral("quillshow4.asf");

// The values of lines in the settings syntax: keys compared without regard to case, the first line
// of a key wins, a missing, empty or unusable value gives that field's default (logged when unusable).
TShowSettings ShowSettingsFromLines(const QStringList& lines);
// The settings file; a missing or unreadable file gives the defaults.
TShowSettings ReadShowSettingsFile(const QString& path);
