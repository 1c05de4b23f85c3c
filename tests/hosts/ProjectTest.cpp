// The static bundle's manifest read through lilv, as hosts read it: the
// plug-in names the project it belongs to, and the project is described.
#include <gtest/gtest.h>

#include <string>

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

TEST(BundleProject, IsNamedByThePluginAndDescribed) {
    LilvWorld* world = lilv_world_new();
    LilvNode* bundle = lilv_new_file_uri(world, nullptr, DUSKHAVEN_STATIC_BUNDLE "/");
    lilv_world_load_bundle(world, bundle);
    LilvNode* uri = lilv_new_uri(world, DUSKHAVEN_PLUGIN_URI_FOR_TESTS);
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
    ASSERT_NE(plugin, nullptr);

    LilvNode* project = lilv_plugin_get_project(plugin);
    ASSERT_NE(project, nullptr) << "no lv2:project";
    EXPECT_EQ(lilv_node_as_uri(project), schemeAndHost(DUSKHAVEN_PLUGIN_URI_FOR_TESTS));
    LilvNode* name = lilv_new_uri(world, kDoapName);
    LilvNode* projectName = lilv_world_get(world, project, name, nullptr);
    ASSERT_NE(projectName, nullptr) << "the project has no doap:name";
    EXPECT_STREQ(lilv_node_as_string(projectName), "Duskhaven");
    LilvNode* type = lilv_new_uri(world, kRdfType);
    LilvNode* projectClass = lilv_new_uri(world, kDoapProject);
    EXPECT_TRUE(lilv_world_ask(world, project, type, projectClass));
    // The plug-in keeps its own project type, which its doap:maintainer needs.
    EXPECT_TRUE(lilv_world_ask(world, lilv_plugin_get_uri(plugin), type, projectClass));

    for (LilvNode* node : {projectClass, type, projectName, name, project, uri, bundle}) lilv_node_free(node);
    lilv_world_free(world);
}

}  // namespace
