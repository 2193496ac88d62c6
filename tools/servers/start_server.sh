# Sourced by the scripts that run the sample's servers. start_server COMMAND... starts it in the background, adds it
# to the array "servers" for the caller to end, and sets "address" to the first line that it prints.
#
# What a server prints after that goes to the file that "server_log" names (by default, nowhere): it is read all the
# while, so that a server that prints for every event never waits for its reader.
servers=()
server_log=${server_log:-/dev/null}

start_server() {
    local output
    exec {output}< <(exec "$@")
    servers+=($!)
    read -r -u "$output" address
    cat <&"$output" >>"$server_log" &
    exec {output}<&-
}
