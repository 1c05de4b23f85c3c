-- Makes a session on the Dummy backend with the plug-in in three places: on
-- a stereo track, on a mono track (Ardour feeds its one channel to both
-- inputs) and on an aux bus fed by a stereo track whose own outputs go
-- nowhere. Every track records a few seconds of the backend's silence (the
-- Lua API cannot import audio; the driver then overwrites the takes with a
-- known signal). Besides the session's own state, one snapshot per place
-- mutes the other places, so that the master bus, which ardour7-export
-- renders, carries that place alone.
--
-- Environment: DH_LUA_DIR, DH_SESSION_DIR, DH_SESSION_NAME, DH_RATE, DH_URI,
-- DH_RECORD_SECONDS, and DH_CONTROLS_STEREO, _MONO, _AUX, each
-- "Label=value;..." for the plug-in at that place.
dofile(os.getenv("DH_LUA_DIR") .. "/plugin-params.lua")
dofile(os.getenv("DH_LUA_DIR") .. "/wait.lua")

-- ardour-sessions.sh turns the port resampler off in the configuration that
-- every Ardour program of the test reads; its latency would reach a render late.
assert(ARDOUR.config():get_port_resampler_quality() == 0, "Ardour runs with its port resampler on")

local backend = AudioEngine:set_backend("None (Dummy)", "", "")
assert(backend, "no Dummy backend")
backend:set_device_name("Silence")
assert(create_session(os.getenv("DH_SESSION_DIR"), os.getenv("DH_SESSION_NAME"), tonumber(os.getenv("DH_RATE"))),
	"cannot create the session")
assert(Session:nominal_sample_rate() == tonumber(os.getenv("DH_RATE")), "the session runs at another rate")

local uri = os.getenv("DH_URI")
local function add_plugin(route, controls)
	local insert = ARDOUR.LuaAPI.new_plugin(Session, uri, ARDOUR.PluginType.LV2, "")
	assert(not insert:isnil(), "Ardour cannot load " .. uri)
	assert(route:add_processor_by_index(insert, 0, nil, true) == 0, "cannot insert the plug-in on " .. route:name())
	set_controls(insert, controls)
end

local function new_track(inputs, name)
	local list = Session:new_audio_track(inputs, 2, nil, 1, name, ARDOUR.PresentationInfo.max_order,
		ARDOUR.TrackMode.Normal, true)
	assert(list:size() == 1, "cannot add the track " .. name)
	return list:front()
end

local stereo = new_track(2, "stereo")
add_plugin(stereo, os.getenv("DH_CONTROLS_STEREO"))
local mono = new_track(1, "mono")
add_plugin(mono, os.getenv("DH_CONTROLS_MONO"))

local source = new_track(2, "source")
local buses = Session:new_audio_route(2, 2, nil, 1, "aux", ARDOUR.PresentationInfo.Flag.AudioBus,
	ARDOUR.PresentationInfo.max_order)
assert(buses:size() == 1, "cannot add the aux bus")
local aux = buses:front()
add_plugin(aux, os.getenv("DH_CONTROLS_AUX"))
assert(source:add_aux_send(aux, source:amp()) == 0, "cannot add the aux send")

-- Ardour connects a new track's outputs to the master bus from its
-- auto-connect thread, some time after new_audio_track returns; cut the
-- source's outputs before that and the thread connects them again, so that the
-- bus's export carries the dry signal as well. Wait for the connection first.
local function source_outputs_connected()
	return source:output():nth(0):connected() or source:output():nth(1):connected()
end
assert(wait_until(function() return source:output():nth(0):connected() and source:output():nth(1):connected() end),
	"Ardour did not connect the source track's outputs")
source:output():disconnect_all(nil)
assert(not source_outputs_connected(), "the source track's outputs are still connected")
local send = source:nth_send(0):to_send()
assert(not send:isnil(), "the aux send is missing")
send:gain_control():set_value(1, PBD.GroupControlDisposition.NoGroup)

for track in Session:get_tracks():iter() do
	track:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
end
Session:maybe_enable_record(false)
Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(math.floor(tonumber(os.getenv("DH_RECORD_SECONDS")) * 1000000))
Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(500000)
assert(not Session:actively_recording(), "still recording")

-- Region fades would shape the signal's first and last frames.
for track in Session:get_tracks():iter() do
	local regions = track:to_track():playlist():region_list()
	assert(regions:size() == 1, track:name() .. " recorded " .. regions:size() .. " regions")
	for region in regions:iter() do
		local audio = region:to_audioregion()
		audio:set_fade_in_active(false)
		audio:set_fade_out_active(false)
	end
end
Session:save_state("", false, false, false, false, false)

local function mute(route, on)
	route:mute_control():set_value(on and 1 or 0, PBD.GroupControlDisposition.NoGroup)
end
-- A muted track still feeds its pre-fader send, so the bus is muted as well.
local routes = { stereo, mono, source, aux }
for _, place in ipairs({ { "stereo", { stereo = true } }, { "mono", { mono = true } },
		{ "aux", { source = true, aux = true } } }) do
	local audible = place[2]
	for _, route in ipairs(routes) do mute(route, not audible[route:name()]) end
	-- The process thread applies the change.
	wait_until(function()
		for _, route in ipairs(routes) do
			if route:muted() ~= not audible[route:name()] then return false end
		end
		return true
	end)
	for _, route in ipairs(routes) do
		assert(route:muted() == not audible[route:name()], "the mute of " .. route:name() .. " did not take")
	end
	assert(not source_outputs_connected(), "the source track's outputs were connected again")
	Session:save_state(place[1], false, false, false, false, false)
end
close_session()
