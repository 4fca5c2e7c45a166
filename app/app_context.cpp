#include "app/app_context.h"

#include "catalogue/catalogue.h"
#include "common/program_folder.h"
#include "imaging/graphics_format_collection.h"
#include "store/dm_main.h"

TAppContext::TAppContext(const TDbCredentials& credentials) {
  fMain = std::make_unique<TdmMain>(credentials);
  // The format registry belongs with the session's creation; intake sits above store, so it is
  // loaded here, before any window or module asks for it.
  TGraphicsFormatCollection::LoadInstance(ProgramFile(TGraphicsFormatCollection::FileName));
  fCatalogue = std::make_unique<TCatalogue>(*fMain);
}

TAppContext::~TAppContext() {
  fCatalogue.reset();
  fMain.reset();
}
