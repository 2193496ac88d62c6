# Sourced by the scripts that run the sample's servers. start_server COMMAND... starts it in the background, adds it
# to the array "servers" for the caller to end, and sets "address" to the first line that it prints.
servers=()

start_server() {
    local output
    exec {output}< <(exec "$@")
    servers+=($!)
    read -r -u "$output" address
}
