-- Opens a session made by make-session.lua and works the plug-in on its
-- stereo track as a user would in Ardour: prints the presets Ardour lists
-- ("preset: <label>", one line each, for the driver to compare), sets the
-- controls away from the preset, loads the preset through Ardour and checks
-- what it set and what it left alone; when the plug-in has a port that hosts
-- use for their bypass, checks that Ardour's bypass goes through it while the
-- plug-in keeps running.
--
-- Environment: DH_LUA_DIR, DH_SESSION_DIR, DH_SESSION_NAME; DH_BEFORE and
-- DH_PRESET_VALUES ("Symbol:value ..."), DH_PRESET (a label); DH_KEPT (the
-- symbols the preset leaves where DH_BEFORE put them) and DH_BYPASS_PORT (a
-- symbol), either of them empty.
dofile(os.getenv("DH_LUA_DIR") .. "/plugin-params.lua")
dofile(os.getenv("DH_LUA_DIR") .. "/wait.lua")

local backend = AudioEngine:set_backend("None (Dummy)", "", "")
assert(backend, "no Dummy backend")
backend:set_device_name("Silence")
assert(load_session(os.getenv("DH_SESSION_DIR"), os.getenv("DH_SESSION_NAME")), "cannot load the session")

local route = Session:route_by_name("stereo")
assert(not route:isnil(), "the session has no stereo track")
local insert = nil
local i = 0
repeat
	local processor = route:nth_plugin(i)
	if not processor:isnil() then insert = processor end
	i = i + 1
until processor:isnil() or insert
assert(insert, "the stereo track has no plug-in")
local plugin = insert:to_insert():plugin(0)

for record in plugin:get_info():get_presets(false):iter() do print("preset: " .. record.label) end

local function near(a, b) return math.abs(a - b) <= 1e-6 * math.max(1, math.abs(b)) end
-- Controls and presets travel between threads: a change shows some time later.
local function holds(settings)
	for symbol, value in each_setting(settings) do
		if not near(get_control(insert, symbol), tonumber(value)) then return false end
	end
	return true
end
local function expect(symbol, want, what)
	local got = get_control(insert, symbol)
	assert(near(got, want), string.format("%s: %s is %.9g, expected %.9g", what, symbol, got, want))
end

local before = os.getenv("DH_BEFORE")
set_controls(insert, before)
wait_until(function() return holds(before) end)
for symbol, value in each_setting(before) do expect(symbol, tonumber(value), "before the preset") end

local label = os.getenv("DH_PRESET")
local preset = plugin:preset_by_label(label)
assert(preset, "Ardour lists no preset " .. label)
assert(plugin:load_preset(preset), "Ardour cannot load the preset " .. label)
local preset_values = os.getenv("DH_PRESET_VALUES")
wait_until(function() return holds(preset_values) end)
for symbol, value in each_setting(preset_values) do
	expect(symbol, tonumber(value), "after loading " .. label)
end
for symbol in string.gmatch(os.getenv("DH_KEPT"), "[%w_]+") do
	for set, value in each_setting(before) do
		if set == symbol then expect(symbol, tonumber(value), "kept by " .. label) end
	end
end
print("loaded preset: " .. label)

local bypass = os.getenv("DH_BYPASS_PORT")
if bypass ~= "" then
	local processor = insert:to_insert()
	processor:enable(false)
	wait_until(function() return not processor:enabled() and near(get_control(insert, bypass), 0) end)
	assert(not processor:enabled(), "Ardour did not bypass the plug-in")
	assert(processor:active(), "Ardour took the plug-in out of the chain instead of using its " .. bypass .. " port")
	expect(bypass, 0, "bypassed")
	processor:enable(true)
	wait_until(function() return processor:enabled() and near(get_control(insert, bypass), 1) end)
	assert(processor:enabled(), "Ardour did not enable the plug-in again")
	expect(bypass, 1, "enabled again")
	print("bypass through: " .. bypass)
end
close_session()
