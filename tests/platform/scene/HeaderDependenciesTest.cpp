// The scene headers the whole game includes keep the third-party libraries
// behind them: a data record holding a TemplateRef or a signal declaration
// sees neither the JSON library nor Boost, and the content library names
// JSON documents without compiling the parser into its every user. Checked
// when this file compiles, so nothing is included before them.
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Signal.h"

#if defined(INCLUDE_NLOHMANN_JSON_FWD_HPP_) || defined(INCLUDE_NLOHMANN_JSON_HPP_)
#error "ObjectTemplate.h or Signal.h reaches the JSON library: keep authored trees behind TemplateTree"
#endif
#if defined(BOOST_SIGNALS2_HPP)
#error "Signal.h reaches boost/signals2.hpp: Boost's signal belongs in Signal.cpp"
#endif

#include "platform/scene/ContentLibrary.h"

#if defined(INCLUDE_NLOHMANN_JSON_HPP_)
#error "ContentLibrary.h reaches nlohmann/json.hpp: name documents through JsonValueFwd.h"
#endif
