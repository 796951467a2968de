#include "interaction/TutorialManager.h"

namespace hg {

void TutorialManager::VisitFields(FieldVisitor& v) { v.Field("GameData", GameData); }

}  // namespace hg
