# bash completion for quastor-rib: the commands, each command's options, and
# file names where a command takes files (directories after --output-dir).
_quastor_rib() {
  local cur="${COMP_WORDS[COMP_CWORD]}"
  local prev="${COMP_WORDS[COMP_CWORD-1]}"
  if [[ $COMP_CWORD -eq 1 ]]; then
    COMPREPLY=($(compgen -W "convert check print stats diff split --help --version" -- "$cur"))
    return 0
  fi
  local options
  case "${COMP_WORDS[1]}" in
    convert) options="--ascii --binary --gzip --gzip-level -o --output-dir -j --max-request --help" ;;
    check) options="--archive --references --searchpath --shader-ext --quiet --verbose --strict --max-request --help" ;;
    print) options="--indent --max-request --help" ;;
    stats) options="--json --max-request --help" ;;
    diff) options="--tolerance --max --max-request --help" ;;
    split) options="--ascii --binary -o --frame --max-request --help" ;;
    *) return 0 ;;
  esac
  case "$prev" in
    --gzip-level | -j | --indent | --tolerance | --max | --frame | --max-request)
      COMPREPLY=()
      return 0
      ;;
    --output-dir)
      type compopt &>/dev/null && compopt -o filenames
      COMPREPLY=($(compgen -d -- "$cur"))
      return 0
      ;;
  esac
  if [[ "$cur" == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
  else
    type compopt &>/dev/null && compopt -o filenames
    COMPREPLY=($(compgen -f -- "$cur"))
  fi
  return 0
}
complete -F _quastor_rib quastor-rib
