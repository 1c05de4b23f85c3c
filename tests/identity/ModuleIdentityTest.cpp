// A module built beside Duskhaven from the same layers, whose factory gives
// another identity: its descriptor, every diagnostic line, its subjects and
// its description name that identity, and no trace of Duskhaven's is left.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/AtomSequence.h"
#include "tests/support/HostModule.h"
#include "tests/support/HostedInstance.h"
#include "tests/support/ManifestHandle.h"
#include "tests/support/StderrCapture.h"

namespace {

const std::string kProbeUri = std::string(DUSKHAVEN_PLUGIN_URI_FOR_TESTS) + "Probe";
// Gain, Size, Decay time, Mix, Wet, Enabled and the Level meter, then stereo audio.
const PortLayout kProbePorts{{0.5f, 80.0f, 2.5f, 50.0f, -12.0f, 0.0f, 0.0f}, 2, 2};

TEST(ModuleIdentity, TheLibraryFileIsNamedAsItsDescriptionSays) {
    const std::string path = DUSKHAVEN_PROBE_MODULE_PATH;
    // With no slash in the path, rfind gives npos, the +1 wraps it to 0 and the whole path is
    // compared.
    EXPECT_EQ(path.substr(path.rfind('/') + 1), "DuskhavenProbe.so");
    HostModule module(DUSKHAVEN_PROBE_MODULE_PATH);
    ManifestHandle handle(dynManifestApiOf(module));
    // This is one contiguous search string, so the type, name and binary must stand in this order
    // right under the probe's own subject.
    EXPECT_NE(handle.data(kProbeUri.c_str()).find("<" + kProbeUri + ">\n"
                                                  "       a lv2:Plugin ;\n"
                                                  "       doap:name \"Duskhaven Probe\" ;\n"
                                                  "       lv2:binary <DuskhavenProbe.so> ;\n"),
              std::string::npos);
}

TEST(ModuleIdentity, DescriptorAndSubjectsNameOnlyTheModulesOwnPlugin) {
    HostModule module(DUSKHAVEN_PROBE_MODULE_PATH);
    auto entry = module.function<LV2_Descriptor_Function>("lv2_descriptor");
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry(0), nullptr);
    EXPECT_EQ(entry(0)->URI, kProbeUri);
    // A null descriptor ends the enumeration, so the module offers one plug-in.
    EXPECT_EQ(entry(1), nullptr);
    ManifestHandle handle(dynManifestApiOf(module));
    EXPECT_EQ(handle.subjects(),
              "@prefix lv2:  <http://lv2plug.in/ns/lv2core#> .\n<" + kProbeUri + "> a lv2:Plugin .\n");
}

TEST(ModuleIdentity, EveryDiagnosticLineStartsWithTheModulesUri) {
    HostModule module(DUSKHAVEN_PROBE_MODULE_PATH);
    const LV2_Descriptor* descriptor = module.descriptor();
    ASSERT_NE(descriptor, nullptr);
    StderrCapture err;
    const LV2_Feature* noFeatures[] = {nullptr};
    // The feature list holds only its terminator, so the plug-in finds no urid:map, says so and
    // returns null: the first captured line.
    EXPECT_EQ(descriptor->instantiate(descriptor, 48000, "", noFeatures), nullptr);
    // Declared outside the block because the expected text needs the number after the host is
    // gone.
    LV2_URID foreign = 0;
    {
        HostedInstance host(descriptor, kProbePorts);
        descriptor->connect_port(host.handle(), 99, nullptr);
        AtomSequence sequence;
        foreign = host.map().map("urn:duskhaven:test:not-midi");
        // The bytes form a controller 7 message, the controller Gain is bound to, so it is the
        // event's type and not its content that gets it reported.
        sequence.event(foreign, {0xB0, 7, 0});
        host.connectEvents(sequence.get());
        host.activate();
        host.run(16);
    }
    ManifestHandle handle(dynManifestApiOf(module));
    // The returned text is dropped; the call is made for the line that Gain's refused property
    // provokes.
    handle.data(kProbeUri.c_str());
    // The text is compared whole: the order of the calls above fixes the order of the lines, and
    // an extra or repeated line fails.
    EXPECT_EQ(err.text(), kProbeUri + ": host doesn't support urid:map, giving up\n" +
                              kProbeUri + ": bad port number 99\n" +
                              kProbeUri + ": unknown event type " + std::to_string(foreign) + "\n" +
                              kProbeUri + ": bad port property 'lv2:bogus'\n");
}

}  // namespace
