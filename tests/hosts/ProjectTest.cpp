// The static bundle read through lilv, as hosts read it: each plug-in names
// the project it belongs to, and the project is described; Duskhaven Mix's
// controls carry their standard units and it is a reverb.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <lilv/lilv.h>

namespace {

constexpr const char* kDoapName = "http://usefulinc.com/ns/doap#name";
constexpr const char* kDoapProject = "http://usefulinc.com/ns/doap#Project";
constexpr const char* kRdfType = "http://www.w3.org/1999/02/22-rdf-syntax-ns#type";

// The plug-in URI up to the slash after its host: https://host/.
std::string schemeAndHost(const std::string& uri) {
    const size_t host = uri.find("://");
    return host == std::string::npos ? "" : uri.substr(0, uri.find('/', host + 3) + 1);
}

// The parameter is the suffix that turns the base plug-in URI into the URI of the plug-in under
// test.
class BundleProject : public testing::TestWithParam<const char*> {};

TEST_P(BundleProject, IsNamedByThePluginAndDescribed) {
    LilvWorld* world = lilv_world_new();
    LilvNode* bundle = lilv_new_file_uri(world, nullptr, DUSKHAVEN_STATIC_BUNDLE "/");
    lilv_world_load_bundle(world, bundle);
    LilvNode* uri = lilv_new_uri(world, (DUSKHAVEN_PLUGIN_URI_FOR_TESTS + std::string(GetParam())).c_str());
    // The plug-in belongs to the world, so it is not among the nodes freed at the end and must not
    // be used after lilv_world_free.
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
    ASSERT_NE(plugin, nullptr);

    LilvNode* project = lilv_plugin_get_project(plugin);
    ASSERT_NE(project, nullptr) << "no lv2:project";
    EXPECT_EQ(lilv_node_as_uri(project), schemeAndHost(DUSKHAVEN_PLUGIN_URI_FOR_TESTS));
    LilvNode* name = lilv_new_uri(world, kDoapName);
    // The null object is a wildcard: lilv returns the object of a matching statement as a new
    // node, which the test frees.
    LilvNode* projectName = lilv_world_get(world, project, name, nullptr);
    ASSERT_NE(projectName, nullptr) << "the project has no doap:name";
    EXPECT_STREQ(lilv_node_as_string(projectName), "Duskhaven");
    LilvNode* type = lilv_new_uri(world, kRdfType);
    LilvNode* projectClass = lilv_new_uri(world, kDoapProject);
    EXPECT_TRUE(lilv_world_ask(world, project, type, projectClass));
    // The plug-in keeps its own project type, which its doap:maintainer needs.
    EXPECT_TRUE(lilv_world_ask(world, lilv_plugin_get_uri(plugin), type, projectClass));

    // Nodes go before the world they were made in. The URI from lilv_plugin_get_uri is only
    // borrowed and so is not listed.
    for (LilvNode* node : {projectClass, type, projectName, name, project, uri, bundle}) lilv_node_free(node);
    lilv_world_free(world);
}

INSTANTIATE_TEST_SUITE_P(Plugins, BundleProject, testing::Values("", "Mix"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // gtest refuses an empty test name, which the parameter "" would
                             // give; the prefix makes the names Duskhaven and DuskhavenMix.
                             return "Duskhaven" + std::string(info.param);
                         });

TEST(MixDescription, ControlsCarryStandardUnitsAndThePluginIsAReverb) {
    const std::string units = "http://lv2plug.in/ns/extensions/units#";
    const std::pair<const char*, std::string> expected[] = {
        {"Decay_time", units + "s"}, {"Size", units + "ms"}, {"Pre_delay", units + "ms"}, {"Diffusion", units + "pc"},
        {"Cross_feed", units + "pc"}, {"Dry", units + "db"}, {"Wet", units + "db"}};
    LilvWorld* world = lilv_world_new();
    LilvNode* bundle = lilv_new_file_uri(world, nullptr, DUSKHAVEN_STATIC_BUNDLE "/");
    lilv_world_load_bundle(world, bundle);
    LilvNode* uri = lilv_new_uri(world, DUSKHAVEN_PLUGIN_URI_FOR_TESTS "Mix");
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
    ASSERT_NE(plugin, nullptr);
    LilvNode* type = lilv_new_uri(world, kRdfType);
    LilvNode* reverb = lilv_new_uri(world, LILV_NS_LV2 "ReverbPlugin");
    EXPECT_TRUE(lilv_world_ask(world, lilv_plugin_get_uri(plugin), type, reverb));
    LilvNode* unit = lilv_new_uri(world, (units + "unit").c_str());
    for (const auto& [symbol, expectedUnit] : expected) {
        LilvNode* name = lilv_new_string(world, symbol);
        const LilvPort* port = lilv_plugin_get_port_by_symbol(plugin, name);
        ASSERT_NE(port, nullptr) << symbol;
        LilvNodes* found = lilv_port_get_value(plugin, port, unit);
        // Exactly one unit is required: a missing one or a second one ends the test here, before
        // the first is read.
        ASSERT_EQ(lilv_nodes_size(found), 1u) << symbol;
        // The node belongs to the collection, so it is compared before lilv_nodes_free. The
        // std::string on the right makes this a comparison of text, not of pointers.
        EXPECT_EQ(lilv_node_as_uri(lilv_nodes_get_first(found)), expectedUnit) << symbol;
        lilv_nodes_free(found);
        lilv_node_free(name);
    }
    for (LilvNode* node : {unit, reverb, type, uri, bundle}) lilv_node_free(node);
    lilv_world_free(world);
}

}  // namespace
