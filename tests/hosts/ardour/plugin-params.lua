-- Loaded by the session scripts: a plug-in's control inputs by their LV2
-- symbols. Ardour's Lua API shows only the labels, so the symbol is derived
-- from the label the way the description writer derives it: letters, digits
-- and "_" stay (a leading digit does not), every other character becomes "_".

function symbol_of(label)
	return (label:gsub("^[^%a_]", "_"):gsub("[^%w_]", "_"))
end

-- The index among the insert's control inputs, as LuaAPI counts them, of
-- the control with this symbol.
function control_index(insert, symbol)
	local plugin = insert:to_insert():plugin(0)
	local index = 0
	for port = 0, plugin:parameter_count() - 1 do
		if plugin:parameter_is_control(port) and plugin:parameter_is_input(port) then
			if symbol_of(plugin:parameter_label(port)) == symbol then return index end
			index = index + 1
		end
	end
	error(plugin:name() .. " has no control " .. symbol)
end

function set_control(insert, symbol, value)
	assert(ARDOUR.LuaAPI.set_processor_param(insert, control_index(insert, symbol), value), "cannot set " .. symbol)
end

function get_control(insert, symbol)
	return ARDOUR.LuaAPI.get_processor_param(insert, control_index(insert, symbol))
end

-- Each "Symbol:value" of a space-separated list, as lv2file's -p takes it.
function each_setting(settings)
	return string.gmatch(settings, "([%w_]+):(%S+)")
end

function set_controls(insert, settings)
	for symbol, value in each_setting(settings) do set_control(insert, symbol, tonumber(value)) end
end
