#pragma once
// The quality data module: the quality grades and setting a photo's grade.

#include "catalogue/named_ids.h"

class TdmMain;

class TdmKwaliteit {
 public:
  explicit TdmKwaliteit(TdmMain& main);
  ~TdmKwaliteit();
  TdmKwaliteit(const TdmKwaliteit&) = delete;
  TdmKwaliteit& operator=(const TdmKwaliteit&) = delete;

  // The grades by id; empty when they cannot be read (the error is logged).
  TNamedIds Qualities();
  // Raises EDatabaseError.
  void SetQuality(int fotoId, int quality);

 private:
  TdmMain& fMain;
};
