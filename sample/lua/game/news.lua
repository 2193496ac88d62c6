-- The newest notice of the configuration database. An update changes both that and the edition.

local News = {}

function News.Latest()
    local database = sqlite3.open(Engine.Application.persistentDataPath .. "/game/dbconfig.txt")
    local latest
    for notice in database:nrows("SELECT title, body FROM notice ORDER BY id") do latest = notice end
    database:close()
    return latest
end

function News.Print()
    print(("News of the %s edition: %s"):format(require("game/edition").name, News.Latest().title))
end

return News
