// settings.json: any text is used key by key or refused whole, and a secret never shows.
#include "engine/core/settings.h"
#include "fuzz/fuzz_target.h"

QUORREL_FUZZ_TARGET(settings) {
    fuzz::quietLog();
    // A new object for each run, so no key carries over from an earlier input. The defaults cover
    // text, numbers, a flag, a list and an object, giving the input different types to override.
    eng::Settings s;
    s.setDefault("remote_config_url", "https://config.example/values.json");
    s.setDefault("remote_config_timeout_seconds", 15.0);
    s.setDefault("remote_config_max_bytes", 1 << 20);
    s.setDefault("ads_load_multiple_ads", true);
    s.setDefault("ads_mediation_sdk_key", "built-in-key");
    s.setDefault("iap_packages", eng::Json::array());
    s.setDefault("billing_local_prices", eng::Json::object());
    s.loadText(fuzz::text(data, size), "settings.json");
    (void)s.getString("remote_config_url");
    (void)s.getFloat("remote_config_timeout_seconds");
    (void)s.getInt("remote_config_max_bytes");
    (void)s.getBool("ads_load_multiple_ads");
    const eng::Json shown = s.dumpRedacted();
    // The default above puts this key in the dump even when the input leaves it out. If the input
    // sets it, the marker must still appear in place of the value.
    FUZZ_CHECK(shown.at("ads_mediation_sdk_key") == "<hidden>");
    (void)shown.dump(-1, ' ', false, eng::Json::error_handler_t::replace);
    return 0;
}
